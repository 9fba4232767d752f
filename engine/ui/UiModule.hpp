#pragma once

namespace tw {
class Runtime;
/// Registers Canvas, UiRect, UiImage, UiText, UiButton and TouchControls and adds the UiSystem
/// (layout, pointer presses, scripted clicks; painting when rendered).
void registerUi(Runtime& runtime);
} // namespace tw
