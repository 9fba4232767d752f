#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// Keeps its object alive across scene loads. Only the first such object of the run survives (the
/// runtime holds it); copies that later scenes bring remove themselves.
class dodestroyonload : public Component {
public:
    static void describe(Fields<dodestroyonload>&) {}
    void onStart() override;

    /// The surviving object of `runtime`, or null before the first one starts (and after it is removed).
    static SceneObject* current(const Runtime& runtime);
};

} // namespace tw
