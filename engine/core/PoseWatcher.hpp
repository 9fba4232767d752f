#pragma once

namespace tw {

/// Told when the world pose of the object it watches may have changed: its transform or an ancestor's
/// was written, or the object was re-parented. Physics colliders watch their objects this way instead
/// of looking at every transform before each step.
class PoseWatcher {
public:
    virtual void poseChanged() = 0;

protected:
    ~PoseWatcher() = default;
};

} // namespace tw
