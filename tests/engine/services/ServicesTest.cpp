/*
 * Exercises the URL opener, the built-in ad service and the dependency check with real processes
 * and threads. The opener tests write small shell scripts into a temporary folder, pass one to
 * UrlOpener as the program to run, and read back what it recorded. Other results come from the
 * Runtime's in-memory trace, so capturing is switched on before the calls under test.
 */
#include "engine/core/Runtime.hpp"
#include "engine/services/AppServices.hpp"
#include "engine/services/BuiltinAdService.hpp"
#include "engine/services/ServicesModule.hpp"
#include "engine/services/UrlOpener.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace tw;

namespace {

// The scheme is compared without regard to case, and something must follow it that does not start
// with a dash. Spaces and line breaks are refused, but shell characters such as $(x) in the query
// are allowed, because the address is handed over as a plain argument, as the next test shows.
TEST(UrlOpener, OnlyHttpAndHttpsAddressesAreAllowed) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (auto [url, ok] : std::vector<Case>{{"https://tumblewick.example/privacy", true},
                                            {"HTTP://tumblewick.example", true},
                                            {"https://tumblewick.example/a?b=c&d=$(x)", true},
                                            {"file:///etc/passwd", false},
                                            {"javascript:alert(1)", false},
                                            {"ftp://tumblewick.example", false},
                                            {"https://", false},
                                            {"https://-n", false},
                                            {"https://tumblewick.example/a b", false},
                                            {"https://tumblewick.example/\n", false},
                                            {"", false}})
        EXPECT_EQ(UrlOpener::allowed(url), ok) << url;
}

// Tests declare this before the opener and the runtime, so it is destroyed last and the scripts
// stay in place while they may still be needed.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tw-url-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(UrlOpener, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    TempDir tmp;
    const auto script = tmp.path / "fake-open";
    const auto out = tmp.path / "args";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is run. It records the argument count on one line and the first argument on the next.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    chmod(script.c_str(), 0755);
    Runtime rt;
    rt.trace().captureInMemory();
    rt.log().setEcho(false);
    // A shell that parsed this address would run touch and create the file pwned. ${IFS} stands
    // where a space would be, since an address with a real space is refused before anything is
    // started.
    const std::string url =
        "https://tumblewick.example/x;touch${IFS}" + (tmp.path / "pwned").string() + "&y=`id`";
    {
        UrlOpener opener(rt, script.string(), true);
        EXPECT_TRUE(opener.open(url));
        EXPECT_FALSE(opener.open("file:///etc/passwd"));
    } // the destructor waits for the opener
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "pwned"));
    ASSERT_EQ(rt.trace().events().size(), 3u); // two url_open attempts and the refusal's log line
    EXPECT_EQ(rt.trace().events()[0]["ev"], "url_open");
    EXPECT_EQ(rt.trace().events()[0]["url"], url);
    EXPECT_EQ(rt.trace().events()[2]["ev"], "log");
    EXPECT_EQ(rt.trace().events()[2]["level"], "error");
}

TEST(UrlOpener, TheDestructorWaitsForAHangingOpenerOnlyUpToItsLimit) {
    TempDir tmp;
    const auto script = tmp.path / "slow-open";
    const auto pidFile = tmp.path / "pid";
    // exec replaces the shell with sleep under the same process id, so the number written to the
    // file identifies the process that hangs.
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 60\n";
    chmod(script.c_str(), 0755);
    Runtime rt;
    rt.log().setEcho(false);
    {
        UrlOpener opener(rt, script.string(), true, std::chrono::milliseconds(50));
        ASSERT_TRUE(opener.open("https://tumblewick.example"));
        // The shell creates the file before echo fills it, so existence alone is not enough; the
        // size check avoids reading an empty id.
        while (!std::filesystem::exists(pidFile) || std::filesystem::file_size(pidFile) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } // returns although the opener sleeps on
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only reports whether the process exists. The sleeper is then
    // killed, so it does not linger for its 60 seconds.
    EXPECT_EQ(kill(pid, 0), 0) << "the opener should still be running";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(UrlOpener, HeadlessRunsOnlyRecord) {
    Runtime rt;
    rt.trace().captureInMemory();
    // With false as the last argument nothing is launched: the path does not exist, yet open
    // succeeds, the log stays empty and the address is still traced.
    UrlOpener opener(rt, "/nonexistent/opener", false);
    EXPECT_TRUE(opener.open("https://tumblewick.example"));
    EXPECT_TRUE(rt.log().lines().empty());
    EXPECT_EQ(rt.trace().events().at(0)["url"], "https://tumblewick.example");
}

TEST(Ads, EveryCallIsATraceEventAndPlaceholdersFollow) {
    Runtime rt;
    rt.trace().captureInMemory();
    registerServices(rt, {false, true});
    AdService* ads = rt.service<AdService>();
    ASSERT_NE(ads, nullptr);
    ads->showTopLeftBanner();
    ads->showBottomLeftRectangle();
    ads->showBottomRightRectangle();
    ads->showInterstitial();
    // The calls went through the AdService interface; the same state is read here through the
    // concrete type.
    auto* builtin = rt.service<BuiltinAdService>();
    EXPECT_TRUE(builtin->topLeftBanner() && builtin->bottomLeftRectangle() &&
                builtin->bottomRightRectangle());
    EXPECT_TRUE(builtin->interstitialShowing());
    builtin->advance(2.1);
    EXPECT_FALSE(builtin->interstitialShowing());
    ads->hideAllBanners();
    EXPECT_FALSE(builtin->topLeftBanner() || builtin->bottomLeftRectangle() ||
                 builtin->bottomRightRectangle());
    std::vector<std::string> ops;
    for (auto& e : rt.trace().events())
        ops.push_back(e["op"]);
    // The exact list also shows that neither registration nor the interstitial running out adds an
    // event.
    EXPECT_EQ(ops, (std::vector<std::string>{"banner_top_left", "rectangle_bottom_left",
                                             "rectangle_bottom_right", "interstitial", "hide_banners"}));
}

TEST(AppServices, TheCheckCompletesOnAnotherThreadWithTheConfiguredStatus) {
    for (int status : {0, 3}) {
        BuiltinAppServices sdk(status);
        std::thread::id caller = std::this_thread::get_id(), worker;
        // Starts at -1 so that a callback that never ran cannot be mistaken for status 0.
        int got = -1;
        sdk.checkAndFixDependencies([&](int s) {
            got = s;
            worker = std::this_thread::get_id();
        });
        // The callback writes to locals by reference, so wait must return before they are read or
        // go out of scope.
        sdk.wait();
        EXPECT_EQ(got, status);
        EXPECT_NE(worker, caller);
        EXPECT_NE(sdk.defaultInstance(), nullptr);
    }
}

// Every menu visit asks again: the checks queue on one worker instead of leaving a thread each.
TEST(AppServices, RepeatedChecksShareOneWorkerAndAllComplete) {
    BuiltinAppServices sdk(0);
    std::atomic<int> done{0};
    std::mutex m;
    std::set<std::thread::id> threads;
    auto check = [&] {
        sdk.checkAndFixDependencies([&](int) {
            // The set needs the lock in case callbacks do arrive on several threads, which is the
            // very failure this test looks for.
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
            ++done;
        });
    };
    for (int i = 0; i < 20; ++i)
        check();
    sdk.wait();
    EXPECT_EQ(done.load(), 20);
    check(); // after the worker went idle
    sdk.wait();
    EXPECT_EQ(done.load(), 21);
    // A thread id can be reused once its thread has ended, so one distinct id is not proof enough;
    // the count of started threads settles it.
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(sdk.threadsStarted(), 1);
}

} // namespace
