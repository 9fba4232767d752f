#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string_view>
#include <vector>

namespace tw {

class AdService;
class UiButton;

/// The main menu of "menutesting". Starting it begins a new run (attempts, stars and checkpoint
/// reset, ball back to the first look) and unlocks the level buttons whose levels were completed.
/// Its operations are bound to the menu's buttons: panel changes with timed loading screens that
/// leave room for advertisements, the four ball looks, the thirty levels, web pages and quit.
class menumanger : public Component {
public:
    /// Settings (content/settings.json "strings") holding the web addresses the menu opens.
    static constexpr std::string_view kPrivacyPolicySetting = "privacyPolicyUrl";
    static constexpr std::string_view kStorePageSetting = "storePageUrl";
    static constexpr std::string_view kMoreGamesSettings[3] = {"moreGamesUrl1", "moreGamesUrl2",
                                                               "moreGamesUrl3"};

    Ref<SceneObject> object1; // shown once "level14" has been completed
    Ref<SceneObject> object2;
    Ref<SceneObject> o1; // markers of the four ball looks
    Ref<SceneObject> o2;
    Ref<SceneObject> o3;
    Ref<SceneObject> o4;
    Ref<SceneObject> loading;
    /// Level buttons and their unlocked looks; index k belongs to the key "level" k (0 is left as placed).
    std::vector<Ref<UiButton>> button;
    std::vector<Ref<SceneObject>> myojbet;
    Ref<SceneObject> startmenu;
    Ref<SceneObject> charaterselection;
    Ref<SceneObject> levelselection;
    /// The in-level music; replaced by the surviving object tagged "gpmusic" 1 s after the menu starts.
    Ref<SceneObject> gameplaymusic;
    Ref<SceneObject> menumusic1;

    /// Buttons of the level selection: operations "level1" … "level30" play their level.
    static constexpr int kLevelButtons = 30;

    static void describe(Fields<menumanger>& f);
    void onStart() override;

    void playbuttonfun();
    void charatolevels();
    void backfromcharaselection();
    void backfromlevelseletiontocharaselection();
    void my1();
    void my2();
    void my3();
    void my4();
    void hideall();
    void pp();
    void myreview();
    void chatp1();
    void chatp2();
    void chatp3();
    void quit();

    /// The scene that the button of level k (1 … 30) loads, or "" outside that range.
    static std::string levelScene(int k);

private:
    Sequence DelaySomething10();
    Sequence DelaySomething12();
    Sequence DelaySomething13();

    AdService* ads() const;
    bool unlock(int k);
    bool lock(int k);
    bool hideMarkers();
    void chooseBall(int code, const Ref<SceneObject>& marker);
    void playLevel(int k);
    void openSetting(std::string_view setting);
};

} // namespace tw
