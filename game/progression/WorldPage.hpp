#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

namespace tw {

class UiButton;

/// One world's page of the level selection. When the menu starts, the button at index i opens
/// (interactable, its look shown) if the saved key `keys`[i] is 1, and stays as placed otherwise:
/// the same rule as the menu's own buttons, each opened by the key of the level before it. `open`
/// and `back` move between the level selection and this page.
class WorldPage : public Component {
public:
    std::vector<Ref<UiButton>> buttons;
    std::vector<Ref<SceneObject>> looks; // shown while the button of the same index is open
    std::vector<std::string> keys;       // the saved key that opens the button of the same index
    Ref<SceneObject> page;
    Ref<SceneObject> levelselection;

    static void describe(Fields<WorldPage>& f);
    void onStart() override;

    void open();
    void back();
};

} // namespace tw
