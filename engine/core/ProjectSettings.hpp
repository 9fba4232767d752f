#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Project-wide settings from content/settings.json: layers and their collision matrix, gravity,
/// the fixed step, and free-form string settings (web addresses and the like).
struct ProjectSettings {
    std::vector<std::string> layers{"Default"};
    /// collides[a] has bit b set when layer a collides with layer b (symmetric). All on by default.
    std::array<std::uint32_t, 32> collides = allCollide();
    glm::vec2 gravity{0.0f, -9.81f};
    double fixedStep = 0.02;
    int maxStepsPerFrame = 8;
    std::vector<std::pair<std::string, std::string>> strings;

    int layerIndex(std::string_view name) const {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == name) return static_cast<int>(i);
        return -1;
    }
    bool layersCollide(int a, int b) const {
        return a >= 0 && b >= 0 && a < 32 && b < 32 && ((collides[static_cast<std::size_t>(a)] >> b) & 1u);
    }
    void setLayersCollide(int a, int b, bool on) {
        auto set = [on](std::uint32_t& bits, int bit) {
            bits = on ? bits | (1u << bit) : bits & ~(1u << bit);
        };
        set(collides[static_cast<std::size_t>(a)], b);
        set(collides[static_cast<std::size_t>(b)], a);
    }
    std::string string(std::string_view key, std::string_view fallback = {}) const {
        for (auto& [k, v] : strings)
            if (k == key) return v;
        return std::string(fallback);
    }
    static std::array<std::uint32_t, 32> allCollide() {
        std::array<std::uint32_t, 32> a{};
        a.fill(0xffffffffu);
        return a;
    }
};

} // namespace tw
