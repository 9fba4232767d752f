#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// The demo scene's heartbeat: swings a target object back and forth on a timed sequence and
/// reports each beat in the log, so that a headless run has something to show.
class DemoPulse : public Component {
public:
    Ref<SceneObject> target;
    float period = 0.5f;
    float swing = 2.0f;
    int beats = 0;

    static void describe(Fields<DemoPulse>& f);
    void onStart() override;

private:
    Sequence Beat();
};

} // namespace tw
