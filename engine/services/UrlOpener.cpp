/*
 * Hands accepted web addresses to an external opener process, or to the browser in a web build. An
 * address is traced, checked and, if launching is on, passed as one argument to a spawned child.
 * Child pids are kept until the process has been collected, which happens on a later open or
 * during destruction.
 */
#include "engine/services/UrlOpener.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace tw {

UrlOpener::UrlOpener(Runtime& runtime, std::string program, bool launch, std::chrono::milliseconds exitWait)
    : runtime_(runtime), program_(std::move(program)), launch_(launch), exitWait_(exitWait) {}

// Polls every 10 ms instead of blocking in waitpid, so the total delay stays near exitWait_
// however many children are left.
UrlOpener::~UrlOpener() {
    const auto deadline = std::chrono::steady_clock::now() + exitWait_;
    reap();
    while (!children_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reap();
    }
}

bool UrlOpener::allowed(std::string_view url) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    std::string_view rest;
    if (lower(url.substr(0, 8)) == "https://")
        rest = url.substr(8);
    else if (lower(url.substr(0, 7)) == "http://")
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void UrlOpener::reap() {
    // With WNOHANG, 0 means the child is still running; the pid of an exited child and -1 for an
    // error both drop the entry.
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool UrlOpener::open(std::string_view url) {
    if (runtime_.trace().enabled()) runtime_.trace().emit("url_open", {{"url", url}});
    if (!allowed(url)) {
        runtime_.log().error("Refused to open \"" + std::string(url) +
                             "\": only http and https addresses are opened");
        return false;
    }
    if (!launch_) return true;
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a new tab, with no way back to this page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, std::string(url).c_str());
    return true;
#endif
    reap();
    std::string arg(url);
    char* argv[] = {program_.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        runtime_.log().error("Could not start " + program_ + " to open " + arg + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

} // namespace tw
