#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"

#include <cstdint>

namespace tw {

/// The small star: the ball takes it for one star, and it is gone.
class forstar : public Component {
public:
    static void describe(Fields<forstar>&) {}
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    // Its copy of "star": the value at the last frame's calls, which the store keeps at its mark, so the
    // pickup needs no frame call of its own. Before its first frame it is 0.
    std::int32_t star1 = 0;
    long long startFrame_ = 0;
};

} // namespace tw
