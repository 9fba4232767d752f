#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <cstdint>

namespace tw {

/// A door driven by a pressure plate (`passvarible`): every physics step it moves toward `t1` while
/// `isopen` is 1 and toward `t2` while it is 2, by at most `step` world units.
class open : public Component {
public:
    std::int32_t isopen = 0; // 1: toward t1 (open), 2: toward t2 (closed), else stay
    Ref<SceneObject> t1;     // the open position
    Ref<SceneObject> t2;     // the closed position
    float step = 10.0f;

    static void describe(Fields<open>& f);
    void onFixedStep() override;
};

} // namespace tw
