#pragma once

#include "engine/input/InputTimeline.hpp"

#include <filesystem>

namespace tw {

class Runtime;

/// Puts the input system into the frame loop: it becomes the service rt.service<InputSystem>() and is
/// updated at the start of every frame, after the scripted device (if any) has queued that frame's events.
void registerInput(Runtime& runtime);

/// Plays an input timeline (--input FILE, read with InputTimeline::load) through the scripted device,
/// from the next frame on. Needs registerInput first.
void playInput(Runtime& runtime, InputTimeline timeline);

/// Records every control change the input system applies (--record FILE). The file is rewritten about
/// once a second while changes come in and once more when the runtime goes. Needs registerInput first.
void recordInputFile(Runtime& runtime, const std::filesystem::path& file);

} // namespace tw
