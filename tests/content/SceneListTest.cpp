// Every scene in the shipped scene list loads and runs a few frames without an error.
#include "app/Modules.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

namespace {

// One probe runtime supplies the scene names; each scene then gets its own runtime, so logged
// errors are charged to the scene that caused them.
TEST(ShippedContent, EverySceneInTheListLoadsAndRuns) {
    tw::Runtime probe;
    probe.settings() = tw::ContentLibrary::loadSettings(TW_CONTENT_DIR);
    tw::registerModules(probe);
    tw::ContentLibrary names(probe, TW_CONTENT_DIR);
    // With an empty list the loop below would pass without checking a scene.
    ASSERT_FALSE(names.sceneNames().empty());
    for (std::size_t i = 0; i < names.sceneNames().size(); ++i) {
        SCOPED_TRACE(names.sceneNames()[i]);
        tw::Runtime rt;
        rt.log().setEcho(false);
        rt.settings() = tw::ContentLibrary::loadSettings(TW_CONTENT_DIR);
        tw::registerModules(rt);
        auto lib = std::make_unique<tw::ContentLibrary>(rt, TW_CONTENT_DIR);
        // The raw pointer must be taken before the move on the next line, which leaves `lib` null.
        rt.setPrefabSource(lib.get());
        rt.setSceneProvider(std::move(lib));
        ASSERT_NO_THROW(rt.loadSceneNow(static_cast<int>(i)));
        // Ten steps of 1/60 s, about 0.17 s of game time.
        for (int f = 0; f < 10; ++f)
            rt.runFrame(1.0 / 60.0);
        for (auto& line : rt.log().lines())
            EXPECT_NE(line.level, tw::LogLevel::Error) << line.text;
    }
}

} // namespace
