#include "terrain/RingParts.hpp"

#include <bit>
#include <cmath>
#include <limits>

namespace tw::ring_parts {

namespace {

// Adds b to the expansion e (non-overlapping components, smallest first) without rounding error,
// dropping components that come out zero.
void grow(std::vector<double>& e, double b) {
    double q = b;
    std::size_t k = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        const double x = e[i];
        const double s = q + x;
        const double bv = s - q;
        const double av = s - bv;
        const double err = (q - av) + (x - bv);
        q = s;
        if (err != 0.0) e[k++] = err;
    }
    e.resize(k);
    if (q != 0.0) e.push_back(q);
}

// Keeps the sign of a non-zero value that is too small for a float.
float toFloatKeepingSign(double value) {
    const auto f = static_cast<float>(value);
    if (f == 0.0f && value != 0.0) return std::copysign(std::numeric_limits<float>::denorm_min(), value);
    return f;
}

} // namespace

float area(std::span<const glm::vec3> points, std::span<const std::int32_t> ring) {
    const std::size_t m = ring.size();
    if (m == 0) return 0.0f;
    double sum = 0.0, magnitude = 0.0;
    bool finite = true;
    for (std::size_t p = m - 1, q = 0; q < m; p = q++) {
        const glm::vec3& a = points[static_cast<std::size_t>(ring[p])];
        const glm::vec3& b = points[static_cast<std::size_t>(ring[q])];
        finite = finite && std::isfinite(a.x) && std::isfinite(a.y);
        const double l = static_cast<double>(a.x) * b.y; // exact: 24 x 24 bits fit in 53
        const double r = static_cast<double>(b.x) * a.y;
        sum += l - r;
        magnitude += std::fabs(l) + std::fabs(r);
    }
    if (!finite) { // nothing sound to decide: the plain float sum
        float A = 0.0f;
        for (std::size_t p = m - 1, q = 0; q < m; p = q++) {
            const glm::vec3& a = points[static_cast<std::size_t>(ring[p])];
            const glm::vec3& b = points[static_cast<std::size_t>(ring[q])];
            A += a.x * b.y - b.x * a.y;
        }
        return A * 0.5f;
    }
    // 2m roundings, each off by at most half an ulp of a value no larger than `magnitude`.
    const double bound = static_cast<double>(2 * m + 4) * std::ldexp(1.0, -53) * magnitude;
    if (std::fabs(sum) > bound) return toFloatKeepingSign(sum * 0.5);

    std::vector<double> exact;
    for (std::size_t p = m - 1, q = 0; q < m; p = q++) {
        const glm::vec3& a = points[static_cast<std::size_t>(ring[p])];
        const glm::vec3& b = points[static_cast<std::size_t>(ring[q])];
        grow(exact, static_cast<double>(a.x) * b.y);
        grow(exact, -(static_cast<double>(b.x) * a.y));
    }
    double value = 0.0;
    for (double c : exact)
        value += c;
    if (exact.empty()) return 0.0f;
    // The largest component carries the sign; the rounded total could still come out zero.
    if (value == 0.0 || std::signbit(value) != std::signbit(exact.back())) value = exact.back();
    return toFloatKeepingSign(value * 0.5);
}

Parts split(std::span<const glm::vec3> points) {
    const auto n = static_cast<std::int32_t>(points.size());
    Parts out;
    out.indices.reserve(points.size());
    std::size_t size = 16;
    while (size < 2 * points.size())
        size *= 2;
    // Open addressing: one slot per position seen, holding the last point pushed at it.
    std::vector<std::int32_t> slots(size, -1);
    std::vector<std::int32_t> stackAt(points.size(), -1); // where a point sits on the path, -1 off it
    std::vector<std::int32_t> path;
    path.reserve(points.size());
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v); }; // -0 is 0
    for (std::int32_t k = 0; k < n; ++k) {
        const glm::vec3& p = points[static_cast<std::size_t>(k)];
        if (std::isnan(p.x) || std::isnan(p.y)) { // equal to nothing
            stackAt[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(path.size());
            path.push_back(k);
            continue;
        }
        std::uint64_t h = (static_cast<std::uint64_t>(bits(p.x)) << 32 | bits(p.y)) * 0x9E3779B97F4A7C15ull;
        std::size_t slot = static_cast<std::size_t>(h >> 20) & (size - 1);
        while (slots[slot] >= 0) {
            const glm::vec3& q = points[static_cast<std::size_t>(slots[slot])];
            if (q.x == p.x && q.y == p.y) break;
            slot = (slot + 1) & (size - 1);
        }
        const std::int32_t earlier = slots[slot];
        if (earlier >= 0 && stackAt[static_cast<std::size_t>(earlier)] >= 0) {
            const auto s = static_cast<std::size_t>(stackAt[static_cast<std::size_t>(earlier)]);
            if (path.size() - s >= 3) {
                out.indices.insert(out.indices.end(), path.begin() + static_cast<std::ptrdiff_t>(s),
                                   path.end());
                out.ends.push_back(static_cast<std::int32_t>(out.indices.size()));
            }
            for (std::size_t t = s + 1; t < path.size(); ++t)
                stackAt[static_cast<std::size_t>(path[t])] = -1;
            path.resize(s + 1);
            continue;
        }
        slots[slot] = k;
        stackAt[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(path.size());
        path.push_back(k);
    }
    if (path.size() >= 3) {
        out.indices.insert(out.indices.end(), path.begin(), path.end());
        out.ends.push_back(static_cast<std::int32_t>(out.indices.size()));
    }
    return out;
}

} // namespace tw::ring_parts
