#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

namespace tw {

/// The death zone: the ball touching it dies, once per scene life.
class Threelifeminus : public Component {
public:
    static void describe(Fields<Threelifeminus>&) {}
    void onTriggerEnter(Collider2D& other) override;
    void onCollisionBegin(Collider2D& other) override;

private:
    void touched(Collider2D& other);
    bool firsttime = false;
};

} // namespace tw
