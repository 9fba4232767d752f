#include "engine/anim/AnimControllerLibrary.hpp"

#include "engine/content/AssetRoots.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

std::vector<std::filesystem::path> AnimControllerLibrary::searchRoots() const {
    if (!roots_.empty()) return roots_;
    return assetSearchRoots(runtime_);
}

std::shared_ptr<const AnimController> AnimControllerLibrary::get(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (auto it = failures_.find(path); it != failures_.end()) throw it->second;
    std::error_code ec;
    for (const auto& root : searchRoots()) {
        const auto file = root / path;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        try {
            auto controller = AnimController::load(file, path);
            cache_.emplace(path, controller);
            return controller;
        } catch (const ContentError& e) {
            failures_.emplace(path, e);
            throw;
        }
    }
    ContentError missing(path, "", "no such animation controller");
    failures_.emplace(path, missing);
    throw missing;
}

} // namespace tw
