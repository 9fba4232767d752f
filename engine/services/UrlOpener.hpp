#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Runtime;

/// Opens web addresses in the user's browser. Only http:// and https:// addresses are opened, by
/// starting the opener program directly with the address as its single argument (no shell ever
/// sees it); anything else is refused with a log line. Every attempt is a `url_open` trace event.
class UrlOpener {
public:
    /// `program` is looked up on PATH ("xdg-open" on desktops). With `launch` false (headless runs)
    /// attempts are only recorded. On destruction, openers still running get up to `exitWait` in all to
    /// finish; one that takes longer is left running on its own rather than holding up the game's exit.
    UrlOpener(Runtime& runtime, std::string program = "xdg-open", bool launch = true,
              std::chrono::milliseconds exitWait = std::chrono::seconds(2));
    ~UrlOpener();

    /// True when the address was accepted (and, when launching, the opener started).
    bool open(std::string_view url);

    /// Starts or stops launching the opener; the game launches it only once a window is open.
    void setLaunch(bool launch) { launch_ = launch; }
    bool launches() const { return launch_; }

    /// Whether an address may be opened: http or https, a host, no spaces or control characters.
    static bool allowed(std::string_view url);

private:
    void reap();
    Runtime& runtime_;
    std::string program_;
    bool launch_;
    std::chrono::milliseconds exitWait_;
    std::vector<int> children_;
};

} // namespace tw
