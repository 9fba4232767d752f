/*
 * Simulates the emitter's particles: onFrame hands the frame time to update, which moves and ages
 * what is in flight, drops what has expired, then emits the steady flow. onStart calls emit
 * directly for the burst, so both share the maxParticles cap. Each particle made draws two numbers
 * from one random stream, so the order of emissions shapes the result.
 */
#include "engine/anim/ParticleEmitter.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

void ParticleEmitter::describe(Fields<ParticleEmitter>& f) {
    f.field("emission", &ParticleEmitter::emission)
        .field("rate", &ParticleEmitter::rate, limit::nonNegative(10000.0))
        .field("burst", &ParticleEmitter::burst, limit::nonNegative(10000.0))
        .field("lifetime", &ParticleEmitter::lifetime, limit::nonNegative(3600.0))
        .field("speed", &ParticleEmitter::speed, limit::range(-kObjectSizeLimit, kObjectSizeLimit))
        .field("speedJitter", &ParticleEmitter::speedJitter, limit::nonNegative(kObjectSizeLimit))
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread, limit::range(0.0, 360.0))
        .field("gravity", &ParticleEmitter::gravity, limit::range(-kObjectSizeLimit, kObjectSizeLimit))
        .field("size", &ParticleEmitter::size, limit::nonNegative(kObjectSizeLimit))
        .field("color", &ParticleEmitter::color, limit::unit())
        .field("fadeOut", &ParticleEmitter::fadeOut)
        .field("sprite", &ParticleEmitter::sprite)
        .field("sortingOrder", &ParticleEmitter::sortingOrder)
        .field("maxParticles", &ParticleEmitter::maxParticles, limit::nonNegative(10000.0))
        .field("seed", &ParticleEmitter::seed);
}

// PCG-style 64-bit LCG with an xorshift output: the same numbers on every platform.
float ParticleEmitter::random01() {
    // Seeding waits for the first draw, so a seed set before then counts; changing it later does
    // not restart the stream.
    if (!seeded_) {
        state_ = 0x853c49e6748fea9bULL ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 1);
        seeded_ = true;
    }
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto x = static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
    const auto rot = static_cast<std::uint32_t>(state_ >> 59u);
    // When rot is 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
    const std::uint32_t r = (x >> rot) | (x << ((32u - rot) & 31u));
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never 1.
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::emit(int count) {
    const glm::vec2 origin = transform().position2D();
    // Particles over the cap are dropped, not owed: update has already taken them off owed_.
    for (int n = 0; n < count && static_cast<int>(particles_.size()) < maxParticles; ++n) {
        // With direction 90 and spread 30 the angle runs from 75 to about 105 degrees.
        const float angle = glm::radians(direction + (random01() - 0.5f) * spread);
        const float v = speed + (random01() * 2.0f - 1.0f) * speedJitter;
        Particle p;
        p.position = origin;
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * v;
        p.lifetime = lifetime;
        p.size = size;
        particles_.push_back(p);
    }
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0.0f) return;
    if (particles_.empty() && !emission) { // an idle emitter: nothing to move, nothing owed
        owed_ = 0.0f;
        return;
    }
    const glm::vec2 g = runtime().settings().gravity * gravity;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are made, which frees their places under the cap in the
    // same update.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emission) {
        owed_ = 0.0f;
        return;
    }
    // The fraction carries over: at rate 10 and dt 0.016 each update adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    owed_ += rate * dt;
    const float whole = std::floor(owed_);
    owed_ -= whole;
    emit(static_cast<int>(whole));
}

void ParticleEmitter::onStart() {
    // A burst is the effect of the start itself; emission governs the steady flow after it.
    if (burst > 0) emit(burst);
}

void ParticleEmitter::onFrame() {
    update(static_cast<float>(runtime().deltaTime()));
}

} // namespace tw
