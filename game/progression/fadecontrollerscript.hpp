#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class Animator;

/// The fade switch: `fadeout()` sets the "fadeout" trigger of the animator on its own object.
class fadecontrollerscript : public Component {
public:
    static void describe(Fields<fadecontrollerscript>& f);
    void onStart() override;
    void fadeout();

private:
    Ref<Animator> myanimator;
};

} // namespace tw
