#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

namespace tw {

/// The camera stopper: when its object first becomes active, the main camera stops following the ball.
class camdisable : public Component {
public:
    static void describe(Fields<camdisable>&) {}
    void onStart() override;
};

} // namespace tw
