#pragma once

#include <string_view>

namespace tw {

class Runtime;

/// The sample scripts' plain polling of named axes and keys; with no input system everything
/// reads as released.
class SampleInput {
public:
    static float axis(Runtime& runtime, std::string_view name);
    static bool keyHeld(Runtime& runtime, std::string_view key);
};

} // namespace tw
