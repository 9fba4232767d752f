#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// The delayed remover: `dealy` seconds after the ball enters it, `myobject` is removed.
class destroyother : public Component {
public:
    Ref<SceneObject> myobject;
    float dealy = 0.0f;

    static void describe(Fields<destroyother>& f);
    void onTriggerEnter(Collider2D& other) override;

    Sequence DelaySomething5();
};

} // namespace tw
