/*
 * Turns a content path into a shared controller: it consults both caches, then the confinement
 * check, then resolves and loads the file, storing either the controller or its ContentError under
 * the path.
 */
#include "engine/anim/AnimControllerLibrary.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

std::shared_ptr<const AnimController> AnimControllerLibrary::get(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (auto it = failures_.find(path); it != failures_.end()) throw it->second;
    if (auto why = AssetService::confine(path)) {
        ContentError refused(path, "", *why);
        failures_.emplace(path, refused);
        throw refused;
    }
    if (auto file = assets(runtime_).resolve(path)) {
        try {
            auto controller = AnimController::load(*file, path);
            cache_.emplace(path, controller);
            return controller;
        } catch (const ContentError& e) {
            // Stored before rethrowing, so later requests fail without reading the file;
            // exceptions of other types pass through unstored.
            failures_.emplace(path, e);
            throw;
        }
    }
    ContentError missing(path, "", "no such animation controller");
    failures_.emplace(path, missing);
    throw missing;
}

} // namespace tw
