#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class SceneObject;

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;    // the message exactly as written
    std::string context; // name of the object it concerns, or empty
};

/// Plain log lines at info or error level, optionally about an object. Lines go to stderr
/// (unless muted) and to every listener; the trace is one listener. Safe to call from any thread.
class Log {
public:
    void info(std::string_view text, const SceneObject* context = nullptr);
    void error(std::string_view text, const SceneObject* context = nullptr);
    void write(LogLevel level, std::string_view text, const SceneObject* context);

    void setEcho(bool echo) { echo_ = echo; }
    void addListener(std::function<void(const LogLine&)> listener) {
        listeners_.push_back(std::move(listener));
    }

    /// Every line written so far (kept for tests and the inspector).
    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::mutex mutex_;
    bool echo_ = true;
    std::vector<LogLine> lines_;
    std::vector<std::function<void(const LogLine&)>> listeners_;
};

} // namespace tw
