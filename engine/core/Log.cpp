/*
 * Turns a message into a LogLine, echoes it to stderr when echo is on, hands it to the listeners
 * and then keeps it; info and error both go through write.
 */
#include "engine/core/Log.hpp"

#include "engine/core/SceneObject.hpp"

#include <cstdio>

namespace tw {

void Log::info(std::string_view text, const SceneObject* context) {
    write(LogLevel::Info, text, context);
}
void Log::error(std::string_view text, const SceneObject* context) {
    write(LogLevel::Error, text, context);
}

void Log::write(LogLevel level, std::string_view text, const SceneObject* context) {
    std::lock_guard lock(mutex_);
    LogLine line{level, std::string(text), context ? context->name() : std::string()};
    if (echo_) {
        const char* tag = level == LogLevel::Info ? "info" : "error";
        if (line.context.empty())
            std::fprintf(stderr, "[%s] %s\n", tag, line.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", tag, line.text.c_str(), line.context.c_str());
    }
    // The mutex is still held here, so a listener must not write to this log.
    for (auto& l : listeners_)
        l(line);
    lines_.push_back(std::move(line));
}

} // namespace tw
