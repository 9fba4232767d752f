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
};

} // namespace tw
