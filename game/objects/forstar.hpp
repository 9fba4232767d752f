#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <cstdint>

namespace tw {

/// The small star: the ball takes it for one star, and it is gone.
class forstar : public Component {
public:
    static void describe(Fields<forstar>&) {}
    void onTriggerEnter(Collider2D& other) override;

private:
    // "star" as the pickup counted it, read from the store when the ball takes it (no frame call needed).
    std::int32_t star1 = 0;
};

} // namespace tw
