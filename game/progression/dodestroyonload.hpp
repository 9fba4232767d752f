#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// Keeps its object alive across scene loads. Only the first such object of the run survives; copies
/// that later scenes bring remove themselves.
class dodestroyonload : public Component {
public:
    static void describe(Fields<dodestroyonload>&) {}
    void onStart() override;

    /// The surviving object, or empty before the first one starts (and after it is removed).
    static SceneObject* current() { return instance.get(); }
    /// Forgets the surviving object (a new run in tests).
    static void resetInstance() { instance.reset(); }

private:
    // Shared by every object with this component: one survivor for the whole application.
    static Ref<SceneObject> instance;
};

} // namespace tw
