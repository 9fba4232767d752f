#pragma once

#include "terrain/KelTerrain.hpp"
#include "terrain/TerrainModule.hpp"
#include "terrain/samples/TerrainSamplesModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics3d/MeshCollider3D.hpp"
#include "engine/physics3d/Physics3DModule.hpp"
#include "engine/render/RenderModule.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

/// A scene list of empty scenes, so that scene loads by index can be requested and watched.
class ListedScenes : public SceneProvider {
public:
    explicit ListedScenes(std::vector<std::string> names) : names_(std::move(names)) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<Scene> build(Runtime& runtime, int index) override {
        return std::make_unique<Scene>(runtime, names_.at(static_cast<std::size_t>(index)), index);
    }

private:
    std::vector<std::string> names_;
};

/// Prefab templates made in code, kept in a scene that never runs.
class CodePrefabs : public PrefabSource {
public:
    explicit CodePrefabs(Runtime& runtime) : templates_(runtime, "templates") {}
    SceneObject& add(const std::string& path) { return *(roots_[path] = &templates_.createObject(path)); }
    const SceneObject& prefabRoot(const std::string& path) override { return *roots_.at(path); }

private:
    Scene templates_;
    std::map<std::string, SceneObject*> roots_;
};

/// One skin with nothing in it: enough for a terrain to build its fill mesh.
inline std::shared_ptr<KelSkinCollection> bareSkins() {
    auto c = std::make_shared<KelSkinCollection>();
    c->Skins = {Skin("bare", c.get())};
    return c;
}

/// A closed box between two corners, twelve triangles.
inline std::shared_ptr<Mesh> boxMesh(glm::vec3 lo, glm::vec3 hi) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    m->submeshes = {{0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3}};
    return m;
}

/// A runtime with input, rendering data, physics and the sample components registered.
struct SampleRuntime {
    Runtime rt;
    InputSystem* input;
    SampleRuntime() {
        rt.log().setEcho(false);
        registerInput(rt);
        registerRender(rt);
        registerPhysics2D(rt);
        registerPhysics3D(rt);
        registerTerrain(rt);
        registerTerrainSamples(rt);
        input = rt.service<InputSystem>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(1.0 / 60.0);
    }
    MeshCollider3D& solid(const std::string& name, std::shared_ptr<Mesh> mesh) {
        auto& c = rt.scene().createObject(name).addComponent<MeshCollider3D>();
        c.setSharedMesh(std::move(mesh));
        return c;
    }
    /// An object with a terrain (bare skin, no smoothing) ready for a generator.
    KelTerrain& terrainObject(const std::string& name) {
        auto& o = rt.scene().createObject(name);
        auto& t = o.addComponent<KelTerrain>();
        t.Smooth = false;
        t.SetSkin(bareSkins(), 0);
        return t;
    }
};

} // namespace tw::test
