#pragma once
// A level scene built in code for the level-play tests: the ball, the "GameManger" object with the
// level manager and the pause panel, hearts, star bar, labels, fade, camera stopper and the pause
// interface; with a scene list, so that reloads and menu loads really happen.

#include "engine/anim/AnimModule.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/camera/CameraFollow2D.hpp"
#include "engine/camera/CameraModule.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/ServicesModule.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiText.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/LevelManagerModule.hpp"
#include "game/player/PlayerModule.hpp"
#include "game/player/UIManager1.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

/// Scenes made by functions: "menutesting" is empty, every other name is a level built by `level`.
class CodeScenes : public SceneProvider {
public:
    using Builder = std::function<void(Scene&)>;
    CodeScenes(std::vector<std::string> names, Builder level)
        : names_(std::move(names)), level_(std::move(level)) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<Scene> build(Runtime& rt, int index) override {
        auto scene = std::make_unique<Scene>(rt, names_.at(static_cast<std::size_t>(index)), index);
        if (scene->name() != "menutesting") level_(*scene);
        return scene;
    }

private:
    std::vector<std::string> names_;
    Builder level_;
};

struct LevelRig {
    Runtime rt;
    /// Extra objects for a level, built after the standard ones.
    std::function<void(Scene&)> extras;
    /// The level's `levelnumber`.
    std::string levelnumber = "level1";
    /// Physics makes contacts real; the manager tests drive the ground flag by hand instead.
    bool physics = false;

    explicit LevelRig(bool withPhysics = false) : physics(withPhysics) {
        rt.log().setEcho(false);
        rt.trace().captureInMemory();
        if (physics) registerPhysics2D(rt);
        registerAudio(rt);
        rt.system<AudioSystem>()->setHeadless(true);
        registerAnim(rt);
        registerCameraFollow(rt);
        registerServices(rt, ServiceOptions{false, false});
        registerPlayer(rt);
        registerLevelManager(rt);
    }

    /// Makes the scene list and loads `first` ("ilevel1" unless told).
    void start(std::vector<std::string> names = {"menutesting", "ilevel1", "ilevel2"},
               std::string first = "ilevel1") {
        rt.setSceneProvider(std::make_unique<CodeScenes>(names, [this](Scene& s) { buildLevel(s); }));
        rt.loadSceneNow(rt.sceneIndex(first));
    }

    void buildLevel(Scene& s) {
        SceneObject& ball = s.createObject("ball");
        ball.setTag("p");
        auto& body = ball.addComponent<Rigidbody2D>();
        body.gravityScale = 0.0f;
        ball.addComponent<CircleCollider2D>().setRadius(0.5f);
        ball.addComponent<AudioSource>();
        auto& cat = ball.addComponent<CatControl>();
        auto face = [&](const char* name, bool shown) {
            SceneObject& o = s.createObject(name, &ball);
            o.setActive(shown);
            return Ref<SceneObject>(&o);
        };
        cat.eye1 = face("eye1", true);
        cat.eye2 = face("eye2", true);
        cat.narmalmouth = face("narmalmouth", true);
        cat.smilemouth = face("smilemouth", false);
        cat.pusheye1 = face("pusheye1", false);
        cat.pusheye2 = face("pusheye2", false);
        cat.pushmouth = face("pushmouth", false);
        cat.dumyplayer = face("dumyplayer", true);

        SceneObject& fade = s.createObject("fade");
        fade.setTag("fadecontroller");
        fade.addComponent<Animator>();

        SceneObject& cam = s.createObject("camera");
        cam.setTag("MainCamera");
        cam.addComponent<CameraFollow2D>().targetTag = "p";

        for (const char* tag : {"onpause", "onpausemenu", "son", "soff"})
            s.createObject(tag).setTag(tag);

        SceneObject& manager = s.createObject("manager");
        manager.setTag("GameManger");
        manager.addComponent<AudioSource>();
        auto& gm = manager.addComponent<GameManger>();
        manager.addComponent<UIManager1>();
        gm.levelnumber = levelnumber;
        gm.h1 = &s.createObject("h1");
        gm.h2 = &s.createObject("h2");
        gm.h3 = &s.createObject("h3");
        gm.starfill = &s.createObject("starbar").addComponent<UiImage>();
        gm.levelnumbertext = &s.createObject("levellabel").addComponent<UiText>();
        gm.totallivestext = &s.createObject("liveslabel").addComponent<UiText>();
        SceneObject& stopper = s.createObject("camdisable");
        stopper.setActive(false);
        gm.camdisable = &stopper;
        gm.push = {"sounds/push"};
        gm.die = {"sounds/die"};
        gm.jump = {"sounds/jump"};
        gm.star = {"sounds/star"};
        gm.complete = {"sounds/complete"};
        gm.checkpointfx = {"sounds/checkpoint"};
        if (extras) extras(s);
    }

    // Frames of 1/60 s; `seconds` of game time while the time scale is 1.
    void frame() { rt.runFrame(1.0 / 60.0); }
    void run(double seconds) {
        const int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i)
            frame();
    }

    SaveStore& save() { return saveStore(rt); }
    int key(const char* k) { return save().getInt(k); }
    GameManger& gm() { return *rt.scene().findWithTag("GameManger")->getComponent<GameManger>(); }
    UIManager1& panel() { return *rt.scene().findWithTag("GameManger")->getComponent<UIManager1>(); }
    SceneObject& ball() { return *rt.scene().findWithTag("p"); }
    CatControl& cat() { return *ball().getComponent<CatControl>(); }
    SceneObject& named(const char* name) { return *rt.scene().findByName(name); }
    bool shown(const char* name) { return named(name).activeSelf(); }
    float fill() { return named("starbar").getComponent<UiImage>()->fillAmount; }

    /// Trace events of one kind, as "field" values joined (e.g. the clips of "sound" events).
    std::vector<std::string> events(const char* ev, const char* field) const {
        std::vector<std::string> out;
        const auto& all = rt.trace().events();
        for (std::size_t i = mark; i < all.size(); ++i)
            if (const auto& e = all[i]; e["ev"] == ev) {
                const auto& v = e[field];
                out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
            }
        return out;
    }
    std::vector<std::string> sounds() const { return events("sound", "clip"); }
    std::vector<std::string> ads() const { return events("ad", "op"); }
    std::vector<std::string> loads() const { return events("scene_load", "name"); }
    /// Later reads see only the events from here on.
    void clearTrace() { mark = rt.trace().events().size(); }
    std::size_t mark = 0;
};

} // namespace tw::test
