#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// The large star: three stars, a copy of an effect left at its place, the star bar redrawn with the
/// star sound, and the star gone half a second later.
class forstarpartical : public Component {
public:
    /// The effect object to copy at pickup; afterwards the copy.
    Ref<SceneObject> mytrans;

    static void describe(Fields<forstarpartical>& f);
    void onTriggerEnter(Collider2D& other) override;

    Sequence DelaySomething1();
};

} // namespace tw
