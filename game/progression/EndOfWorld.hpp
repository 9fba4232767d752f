#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace tw {

class SaveStore;

/// The celebration of "menusence". The same scene follows the fourth world and the last level of the
/// game; the saved keys tell which: once "level47" is 1 it shows the end of the game, otherwise the
/// end of the fourth world with the way on to the fifth. `onward` loads that way on.
class EndOfWorld : public Component {
public:
    Ref<SceneObject> worldend;     // shown after the fourth world
    Ref<SceneObject> gameend;      // shown after the last level of the game
    Ref<SceneObject> onwardbutton; // the way on; only the end of the fourth world offers it
    std::string onwardscene = "hlevel37";

    enum class Ending { World, Game };
    /// Which end the saved keys call for.
    static Ending endingFor(const SaveStore& save);

    static void describe(Fields<EndOfWorld>& f);
    void onStart() override;
    void onward();
};

} // namespace tw
