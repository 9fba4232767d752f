#pragma once

#include <glm/glm.hpp>

namespace tw {

class CharacterMover3D;
class Collider3D;

/// One collider a character mover touched during a move (Component::onCharacterHit).
struct CharacterHit {
    /// The mover that moved.
    CharacterMover3D* controller = nullptr;
    /// What it touched.
    Collider3D* collider = nullptr;
    /// The contact point in world space, on the touched surface.
    glm::vec3 point{0.0f};
    /// Unit surface normal at the point, facing the mover.
    glm::vec3 normal{0.0f};
    /// Unit direction the mover was going when it touched.
    glm::vec3 moveDirection{0.0f};
    /// How far the mover had travelled in this move when it touched.
    float moveLength = 0.0f;
};

} // namespace tw
