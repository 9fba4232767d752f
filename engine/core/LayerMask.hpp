#pragma once

#include <cstdint>

namespace tw {

/// A set of layers (0..31) as bits.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask all() { return {0xffffffffu}; }
    static LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace tw
