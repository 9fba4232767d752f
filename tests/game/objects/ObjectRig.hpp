#pragma once
// A bare scene for the level objects that need no level manager: audio (headless), animators and
// optionally real 2D physics, with the trace kept in memory.

#include "engine/anim/AnimModule.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/objects/ObjectsModule.hpp"

#include <string>
#include <vector>

namespace tw::test {

struct ObjectRig {
    Runtime rt;

    explicit ObjectRig(bool physics = false) {
        rt.log().setEcho(false);
        rt.trace().captureInMemory();
        if (physics) registerPhysics2D(rt);
        registerAudio(rt);
        rt.system<AudioSystem>()->setHeadless(true);
        registerAnim(rt);
        registerObjects(rt);
        rt.setScene(std::make_unique<Scene>(rt, "objects"));
    }

    SceneObject& place(const char* name, glm::vec2 at, const char* tag = nullptr) {
        SceneObject& o = rt.scene().createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        if (tag) o.setTag(tag);
        return o;
    }
    /// An object with a box collider (a trigger when asked) and the tag given.
    Collider2D& tagged(const char* tag, glm::vec2 at = {100, 100}) {
        SceneObject& o = place(tag, at, tag);
        return o.addComponent<BoxCollider2D>();
    }

    void frame() { rt.runFrame(1.0 / 60.0); }
    void run(double seconds) {
        const int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i)
            frame();
    }

    /// Clips of the sound events so far.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : rt.trace().events())
            if (e["ev"] == "sound") out.push_back(e["clip"].get<std::string>());
        return out;
    }
};

} // namespace tw::test
