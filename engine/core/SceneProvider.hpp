#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tw {

class Runtime;
class Scene;

/// Where scenes come from: the ordered scene list and a builder for each entry.
class SceneProvider {
public:
    virtual ~SceneProvider() = default;
    /// Scene names in build order (build index = position).
    virtual const std::vector<std::string>& sceneNames() const = 0;
    /// Builds the scene at `index` without touching the running one. Throws ContentError on bad content.
    virtual std::unique_ptr<Scene> build(Runtime& runtime, int index) = 0;
    /// Whether the scene at `index` is a helper (a sample or test ground no menu leads to) rather
    /// than part of the game.
    virtual bool isHelperScene(int /*index*/) const { return false; }
};

} // namespace tw
