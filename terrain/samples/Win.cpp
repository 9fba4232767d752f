/*
 * Entering the trigger disables the runner and latches a flag; from then on the GUI callback draws
 * a full-screen, undecorated window each frame. The flag is not cleared here. Without a runner
 * assigned, the trigger does nothing.
 */
#include "terrain/samples/Win.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/ui/ImGuiLayer.hpp"

#include <imgui.h>

namespace tw {

namespace {

constexpr float kLabelFontSize = 70.0f;
constexpr float kLabelWidth = 200.0f;
constexpr float kButtonFontSize = 25.0f;
constexpr float kButtonWidth = 100.0f;

// Makes `pixels` the size of the text that follows, in the current window.
void useFontSize(float pixels) {
    // Each call pushes a font, so it needs a matching PopFont.
    ImFont* font = ImGuiLayer::fontFor(pixels);
    ImGui::PushFont(font);
    // Scales the chosen font to the exact size: a 35 pixel font asked for 70 gets scale 2.
    ImGui::SetWindowFontScale(pixels / font->FontSize);
}

} // namespace

void Win::describe(Fields<Win>& f) {
    f.field("Player", &Win::Player);
}

void Win::onTriggerEnter3D(Collider3D&) {
    if (!Player) return;
    Player->setEnabled(false);
    _win = true;
}

void Win::onGui() {
    if (!_win) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(screen);
    ImGui::Begin("##win", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);

    // A column of the label over the button, centred on the screen both ways.
    useFontSize(kLabelFontSize);
    // Text and frame sizes depend on the current font, so both are measured before the column's
    // top can be worked out.
    const ImVec2 label = ImGui::CalcTextSize("WIN!");
    ImGui::PopFont();
    useFontSize(kButtonFontSize);
    const float buttonHeight = ImGui::GetFrameHeight();
    ImGui::PopFont();
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float top = (screen.y - (label.y + spacing + buttonHeight)) * 0.5f;

    useFontSize(kLabelFontSize);
    // On a 1000 wide screen a 160 wide label starts at 400 + 20 = 420.
    ImGui::SetCursorPos({(screen.x - kLabelWidth) * 0.5f + (kLabelWidth - label.x) * 0.5f, top});
    ImGui::TextUnformatted("WIN!");
    ImGui::PopFont();

    useFontSize(kButtonFontSize);
    ImGui::SetCursorPos({(screen.x - kButtonWidth) * 0.5f, top + label.y + spacing});
    // Height 0 lets ImGui fit the button to its text, matching the frame height measured above.
    if (ImGui::Button("Ok", {kButtonWidth, 0.0f})) runtime().requestLoad(0);
    ImGui::PopFont();

    // PopFont does not undo the window scale, so it is reset here.
    ImGui::SetWindowFontScale(1.0f);
    ImGui::End();
}

} // namespace tw
