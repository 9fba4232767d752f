#pragma once

#include <span>
#include <string_view>

/// The keys of "<Keyboard>": control "<Keyboard>/NAME" for each name. Letters "a" … "z", "digit0" …
/// "digit9", "f1" … "f12", "numpad0" … "numpad9", and named keys such as "space", "enter", "escape",
/// "leftArrow", "leftShift".
namespace tw::keyboard {

std::span<const std::string_view> keyNames();
bool isKey(std::string_view name);

} // namespace tw::keyboard
