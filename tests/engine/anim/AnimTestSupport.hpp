#pragma once

#include "engine/anim/AnimController.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Runtime.hpp"

#include <glm/glm.hpp>

#include <string>

namespace tw::test {

/// Stands in for a renderer: a colour and a sprite that animation writes by field name, and an
/// operation that animation events call.
class Probe : public Component {
public:
    glm::vec4 color{1.0f};
    std::string sprite;
    int pings = 0;
    static void describe(Fields<Probe>& f) {
        f.field("color", &Probe::color).field("sprite", &Probe::sprite).operation("Ping", &Probe::Ping);
    }
    void Ping() { ++pings; }
};

inline std::shared_ptr<const AnimController> controllerFrom(const std::string& text) {
    return AnimController::fromJson(nlohmann::json::parse(text), "test.anim.json");
}

constexpr double kFrame = 1.0 / 60.0;

inline void runFrames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i)
        rt.runFrame(kFrame);
}

} // namespace tw::test
