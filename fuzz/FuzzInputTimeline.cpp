// Scripted input timelines: parsed, then played frame by frame into an input system.
#include "engine/input/InputError.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/input/ScriptedInput.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto timeline = tw::InputTimeline::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input.json");
        tw::InputSystem input;
        tw::ScriptedInput script(input, timeline);
        // Bounds the replay: a timeline whose last frame is 1000000 still plays only frames 0 to
        // 2000, and a negative last frame plays none.
        const long long last = std::min<long long>(script.lastFrame(), 2000);
        for (long long frame = 0; frame <= last; ++frame) {
            // The script feeds the input system before its update, so the update works on the
            // input scripted for that frame.
            script.applyFrame(input.frame());
            input.update();
        }
    } catch (const tw::InputError&) {
    }
    return 0;
}
