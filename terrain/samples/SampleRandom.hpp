#pragma once

#include "engine/core/System.hpp"

#include <cstdint>
#include <random>
#include <string_view>

namespace tw {

class Runtime;

/// The sample scripts' one stream of random numbers. It is seeded from the scene's name each time
/// a scene becomes current, so every load of a scene draws the same numbers in the same order
/// (its components draw in the order they start).
class SampleRandom : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Gameplay; }
    SampleRandom() { seed(0); }

    void sceneChanged(Runtime&, Scene& scene) override;

    void seed(std::uint32_t value) { engine_.seed(value); }
    /// The seed that a scene of this name starts from.
    static std::uint32_t seedFor(std::string_view sceneName);
    /// A number in 0 … 1 (1 excluded), uniformly.
    float value() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

    /// The runtime's stream's next value, or 0.5 (no bump, no slope) when there is no stream.
    static float value(Runtime& runtime);

private:
    std::mt19937 engine_;
};

} // namespace tw
