#include "engine/core/EventTrace.hpp"

#include <cmath>
#include <stdexcept>

namespace tw {

EventTrace::~EventTrace() {
    close();
}

void EventTrace::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error(path.string() + ": cannot open the trace file for writing");
}

void EventTrace::captureInMemory() {
    capture_ = true;
}

void EventTrace::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void EventTrace::emit(std::string_view ev, nlohmann::json fields) {
    if (!enabled()) return;
    std::lock_guard lock(mutex_);
    // Ordered so that every line starts with frame, t and ev; t is rounded to microseconds so that
    // sums of frame times read cleanly.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = frame_;
    line["t"] = std::round(time_ * 1e6) / 1e6;
    line["ev"] = ev;
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            line[k] = nlohmann::ordered_json(std::move(v));
    if (file_) {
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
    }
    if (capture_) captured_.push_back(nlohmann::json(line));
}

void EventTrace::flush() {
    if (file_) std::fflush(file_);
}

} // namespace tw
