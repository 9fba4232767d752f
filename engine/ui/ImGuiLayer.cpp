/*
 * Owns the ImGui context and its SDL and OpenGL backends, and lets components draw their own GUI.
 * Events are passed in through handle(), and GUI calls belong between beginFrame() and endFrame(),
 * the latter of which renders them with OpenGL. The two font sizes loaded at construction are what
 * fontFor() chooses from.
 */
#include "engine/ui/ImGuiLayer.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/TextCache.hpp"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>

namespace tw {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, bool gles) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no layout file written next to the game
    io.LogFilename = nullptr;
    const std::filesystem::path font = TextCache::defaultFont();
    std::error_code ec;
    // The error code overload reports a missing font as false instead of throwing; ImGui then
    // falls back to its built-in font.
    if (std::filesystem::is_regular_file(font, ec)) {
        // The first font added is ImGui's default, so ordinary text uses the 18 pixel size.
        io.Fonts->AddFontFromFileTTF(font.string().c_str(), 18.0f);
        io.Fonts->AddFontFromFileTTF(font.string().c_str(), 72.0f);
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    ready_ = true;
}

ImGuiLayer::~ImGuiLayer() {
    if (!ready_) return;
    // The backends keep their data in the context, so they are shut down before it is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImGuiLayer::wantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiLayer::wantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::beginFrame() {
    // Both backends prepare their part first: the SDL one sets the display size and time step that
    // NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::drawComponents(const Scene& scene) {
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject& o = *objects[i];
        if (o.removalPending() || !o.activeInHierarchy()) continue;
        // The call goes through the component's guard under the label "onGui". Disabled components
        // are skipped, as are objects that are inactive or about to be removed.
        for (std::size_t j = 0; j < o.components().size(); ++j)
            if (Component& c = *o.components()[j]; c.enabled()) c.guard("onGui", [&c] { c.onGui(); });
    }
}

ImFont* ImGuiLayer::fontFor(float pixels) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* best = nullptr;
    // With sizes 18 and 72, a request for 40 is 22 and 32 away and gets 18, while 60 gets 72. A
    // tie, as at 45, keeps the earlier font, and an empty atlas gives null.
    for (ImFont* f : atlas->Fonts)
        if (!best || std::fabs(f->FontSize - pixels) < std::fabs(best->FontSize - pixels)) best = f;
    return best;
}

} // namespace tw
