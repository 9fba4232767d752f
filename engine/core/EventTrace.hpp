#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace tw {

/// JSON Lines event trace: one object per line with "frame", "t" (scaled game time) and "ev".
/// Off by default; callers test enabled() before building an event so that it costs nothing when off.
class EventTrace {
public:
    EventTrace() = default;
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;
    ~EventTrace();

    /// Starts writing to `path` (truncating it). Throws std::runtime_error naming the file on failure.
    void open(const std::filesystem::path& path);
    /// Keeps events in memory instead of a file (tests read them back with events()).
    void captureInMemory();
    void close();

    bool enabled() const { return file_ != nullptr || capture_; }
    void setClock(long long frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    void emit(std::string_view ev, nlohmann::json fields = nlohmann::json::object());
    void flush();

    const std::vector<nlohmann::json>& events() const { return captured_; }

private:
    std::mutex mutex_; // emit may come from an SDK completion thread
    std::FILE* file_ = nullptr;
    bool capture_ = false;
    std::vector<nlohmann::json> captured_;
    long long frame_ = 0;
    double time_ = 0.0;
};

} // namespace tw
