#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <cstdint>

namespace tw {

/// The small star: the ball takes it for one star, and it is gone.
class forstar : public Component {
public:
    static void describe(Fields<forstar>&) {}
    void onFrame() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    std::int32_t star1 = 0; // copy of "star", refreshed every frame
};

} // namespace tw
