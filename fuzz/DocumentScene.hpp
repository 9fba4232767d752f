// A scene provider for the fuzz targets: one scene, built from a JSON document; prefabs and skins
// come from the shipped content.
#pragma once

#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneProvider.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tw::fuzz {

class DocumentScene final : public SceneProvider {
public:
    DocumentScene(Runtime& rt, nlohmann::json doc) : library_(rt, TW_CONTENT_DIR), doc_(std::move(doc)) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<Scene> build(Runtime&, int) override {
        return library_.buildFromJson(doc_, "fuzz.scene.json", "fuzz", 0);
    }
    ContentLibrary& library() { return library_; }

private:
    ContentLibrary library_;
    nlohmann::json doc_;
    std::vector<std::string> names_{"fuzz"};
};

} // namespace tw::fuzz
