#include "engine/anim/AnimControllerLibrary.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"

#ifndef TW_GENERATED_DIR
#define TW_GENERATED_DIR "generated"
#endif
#ifndef TW_CONTENT_DIR
#define TW_CONTENT_DIR "content"
#endif

namespace tw {

std::vector<std::filesystem::path> AnimControllerLibrary::searchRoots() const {
    if (!roots_.empty()) return roots_;
    std::vector<std::filesystem::path> roots{TW_GENERATED_DIR};
    if (auto* lib = dynamic_cast<ContentLibrary*>(runtime_.sceneProvider())) roots.push_back(lib->root());
    roots.emplace_back(TW_CONTENT_DIR);
    return roots;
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
