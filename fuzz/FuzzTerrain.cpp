// The terrain builder: the fields of one terrain (its ring, smoothing and collider) through the loader,
// then the mesh, outline strips and collider it builds.
#include "app/Modules.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneProvider.hpp"
#include "fuzz/DocumentScene.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// One terrain object with the fuzzed fields, in a scene document of its own.
nlohmann::json terrainScene(nlohmann::json fields) {
    fields["type"] = "KelTerrain";
    if (!fields.contains("_collection")) fields["_collection"] = "terrain/ground.skins.json";
    return {{"version", 1},
            {"objects",
             {{{"id", "ground"},
               {"layer", "Ground"},
               {"components", {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}, fields}}}}}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tw::Runtime rt;
    rt.log().setEcho(false);
    rt.settings() = tw::ContentLibrary::loadSettings(TW_CONTENT_DIR);
    tw::registerModules(rt);
    try {
        nlohmann::json fields = tw::ContentLibrary::parseJson(text, "fuzz.terrain.json");
        if (!fields.is_object()) return 0;
        rt.setSceneProvider(std::make_unique<tw::fuzz::DocumentScene>(rt, terrainScene(std::move(fields))));
        rt.loadSceneNow(0);
    } catch (const tw::ContentError&) {
        return 0;
    }
    rt.runFrame(1.0 / 60.0);
    return 0;
}
