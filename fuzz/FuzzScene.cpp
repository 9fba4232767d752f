// Scene and prefab files through the real loader, then a few frames of the scene they make.
#include "app/Modules.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneProvider.hpp"
#include "fuzz/DocumentScene.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tw::Runtime rt;
    rt.log().setEcho(false);
    rt.settings() = tw::ContentLibrary::loadSettings(TW_CONTENT_DIR);
    tw::registerModules(rt);
    try {
        auto provider = std::make_unique<tw::fuzz::DocumentScene>(
            rt, tw::ContentLibrary::parseJson(text, "fuzz.scene.json"));
        rt.setPrefabSource(&provider->library());
        rt.setSceneProvider(std::move(provider));
        rt.loadSceneNow(0);
    } catch (const tw::ContentError&) {
        return 0; // refused with a content error: what bad content should get
    }
    for (int frame = 0; frame < 3; ++frame)
        rt.runFrame(1.0 / 60.0);
    return 0;
}
