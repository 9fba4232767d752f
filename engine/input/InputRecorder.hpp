#pragma once

#include "engine/input/InputTimeline.hpp"

#include <cstddef>
#include <filesystem>

namespace tw {

class InputSystem;

/// Records every control change that an input system applies, stamped with its frame (--record FILE).
/// Playing the result through ScriptedInput repeats the same control changes on the same frames.
class InputRecorder {
public:
    explicit InputRecorder(InputSystem& input);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    const InputTimeline& timeline() const { return timeline_; }
    void save(const std::filesystem::path& file) const { timeline_.save(file); }

private:
    InputSystem& input_;
    std::size_t listener_;
    InputTimeline timeline_;
};

} // namespace tw
