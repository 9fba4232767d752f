#pragma once

#include <cmath>

namespace tw {

/// The value of a control or an action: buttons and axes use x, 2D controls use x and y.
struct InputValue {
    float x = 0.0f;
    float y = 0.0f;

    constexpr InputValue() = default;
    constexpr InputValue(float value) : x(value) {} // NOLINT: a plain number is a 1D value
    constexpr InputValue(float xValue, float yValue) : x(xValue), y(yValue) {}

    /// How far the control is moved from rest: |x| for 1D values, the length for 2D ones.
    float magnitude() const { return y == 0.0f ? std::fabs(x) : std::hypot(x, y); }
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    bool operator==(const InputValue&) const = default;
};

} // namespace tw
