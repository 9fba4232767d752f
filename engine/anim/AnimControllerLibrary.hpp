#pragma once

#include "engine/anim/AnimController.hpp"
#include "engine/content/ContentError.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Runtime;

/// Loads animation controllers by content path and keeps each one read once, shared by every
/// animator that names it (rt.service<AnimControllerLibrary>()).
class AnimControllerLibrary {
public:
    explicit AnimControllerLibrary(Runtime& runtime) : runtime_(runtime) {}

    /// The controller at `path`; throws ContentError when it is missing or malformed (and again on
    /// every later request: a bad file stays bad until it is fixed and the game restarted).
    std::shared_ptr<const AnimController> get(const std::string& path);

private:
    Runtime& runtime_;
    std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> cache_;
    std::map<std::string, ContentError, std::less<>> failures_;
};

} // namespace tw
