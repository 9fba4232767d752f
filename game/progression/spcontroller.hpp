#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

namespace tw {

/// The particle remover: its object, a particle effect, stops emitting and is removed 0.8 s after it starts.
class spcontroller : public Component {
public:
    static void describe(Fields<spcontroller>&) {}
    void onStart() override;

    Sequence DelaySomething1();
};

} // namespace tw
