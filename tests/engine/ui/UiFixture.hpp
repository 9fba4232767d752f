// Builds canvases from JSON and steps them headless.
#pragma once

#include "engine/content/ContentLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSystem.hpp"

#include <string>
#include <vector>

namespace tw::test {

/// Records the operations buttons call on it.
class ClickProbe : public Component {
public:
    std::vector<std::string>* calls = nullptr;
    void Hit() { record("Hit"); }
    void Other() { record("Other"); }
    static void describe(Fields<ClickProbe>& f) {
        f.operation("Hit", &ClickProbe::Hit).operation("Other", &ClickProbe::Other);
    }

private:
    void record(const char* what) {
        if (calls) calls->push_back(object().id() + "." + what);
    }
};

/// An element object: a UiRect with `rect` fields and more components.
inline nlohmann::json element(const std::string& id, nlohmann::json rect,
                              nlohmann::json components = nlohmann::json::array(),
                              nlohmann::json children = nlohmann::json::array()) {
    // A braced list of one JSON value is that value under clang but an array of it under gcc.
    if (components.is_null()) components = nlohmann::json::array();
    if (components.is_object()) components = nlohmann::json::array({components});
    if (children.is_null()) children = nlohmann::json::array();
    if (children.is_object()) children = nlohmann::json::array({children});
    nlohmann::json r{{"type", "UiRect"}};
    r.update(rect);
    components.insert(components.begin(), r);
    return {{"id", id}, {"name", id}, {"components", components}, {"children", children}};
}

inline nlohmann::json canvas(nlohmann::json children, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c{{"type", "Canvas"}};
    c.update(extra);
    if (children.is_object()) children = nlohmann::json::array({children});
    return {{"id", "canvas"},
            {"name", "Canvas"},
            {"components", nlohmann::json::array({c})},
            {"children", children}};
}

class UiScene {
public:
    UiScene() {
        registerRender(rt);
        registerUi(rt);
        rt.registry().add<ClickProbe>("ClickProbe");
        ui = rt.system<UiSystem>();
    }
    /// Loads objects (plus a "receiver" object with a ClickProbe) and runs one frame.
    void load(nlohmann::json objects) {
        // `load({one})` is an array of one under gcc but the object itself under clang.
        if (objects.is_object()) objects = nlohmann::json::array({objects});
        objects.push_back({{"id", "receiver"}, {"components", {{{"type", "ClickProbe"}}}}});
        ContentLibrary content(rt, TW_CONTENT_DIR);
        rt.setScene(content.buildFromJson({{"version", 1}, {"objects", objects}}, "fixture", "fixture", -1));
        rt.scene().findById("receiver")->getComponent<ClickProbe>()->calls = &calls;
        rt.runFrame(1.0 / 60.0);
    }
    SceneObject& object(const std::string& id) { return *rt.scene().findById(id); }
    template <class T> T& get(const std::string& id) { return *object(id).getComponent<T>(); }

    Runtime rt;
    UiSystem* ui = nullptr;
    std::vector<std::string> calls;
};

inline nlohmann::json bindings(std::initializer_list<const char*> ops) {
    nlohmann::json list = nlohmann::json::array();
    for (const char* op : ops)
        list.push_back({{"target", "#receiver/ClickProbe"}, {"operation", op}});
    return list;
}

} // namespace tw::test
