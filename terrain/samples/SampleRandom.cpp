/*
 * Reseeds the shared stream from a hash of the scene's name and serves its values to the scripts.
 */
#include "terrain/samples/SampleRandom.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void SampleRandom::sceneChanged(Runtime&, Scene& scene) {
    seed(seedFor(scene.name()));
}

std::uint32_t SampleRandom::seedFor(std::string_view sceneName) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : sceneName) {
        // Where char is signed, a direct conversion would also flip the upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

float SampleRandom::value(Runtime& runtime) {
    auto* stream = runtime.system<SampleRandom>();
    return stream ? stream->value() : 0.5f;
}

} // namespace tw
