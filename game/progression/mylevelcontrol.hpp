#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

namespace tw {

/// The finish trigger: the ball reaching it completes the level, once per scene load.
class mylevelcontrol : public Component {
public:
    static void describe(Fields<mylevelcontrol>&) {}
    void onTriggerEnter(Collider2D& other) override;

private:
    bool thistime = false;
};

} // namespace tw
