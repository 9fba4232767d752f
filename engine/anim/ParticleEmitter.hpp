#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// Simple sprite particles: while `emission` is on, `rate` particles a second leave the object's
/// position in a cone around `direction` and fly for `lifetime` seconds under `gravity` (a multiple
/// of the project's gravity). Switching emission off stops new particles; those in flight finish
/// their lives; a `burst` leaves once when the emitter starts, whatever `emission` says. Positions
/// are in world space; rendering draws each live particle as a `size` square of `sprite`, in
/// `sortingOrder` among the sprites. The random stream is seeded
/// (`seed`), so the same run makes the same particles.
class ParticleEmitter : public Component {
public:
    struct Particle {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
        /// 0 when born, 1 at the end of its life.
        float lifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    };

    bool emission = true;
    float rate = 10.0f;
    int burst = 0; // particles let out at once when the emitter starts
    float lifetime = 1.0f;
    float speed = 2.0f;
    float speedJitter = 0.0f; // each particle's speed varies by up to this much either way
    float direction = 90.0f;  // degrees, counter-clockwise from +x
    float spread = 30.0f;     // full cone angle in degrees
    float gravity = 0.0f;
    float size = 0.2f;
    glm::vec4 color{1.0f};
    bool fadeOut = true; // renderers fade particles towards the end of their lives
    std::string sprite;
    int sortingOrder = 0;
    int maxParticles = 200;
    int seed = 1;

    static void describe(Fields<ParticleEmitter>& f);

    void setEmission(bool on) { emission = on; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Lets out `count` particles now (up to maxParticles alive).
    void emit(int count);
    void clear() { particles_.clear(); }
    /// Advances by `dt` seconds (onFrame does this with the scaled frame time).
    void update(float dt);

    void onStart() override;
    void onFrame() override;

private:
    float random01();
    std::uint64_t state_ = 0;
    bool seeded_ = false;
    float owed_ = 0.0f; // fractional particles carried to the next frame
    std::vector<Particle> particles_;
};

} // namespace tw
