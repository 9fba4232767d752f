/*
 * Adds the user-interface component types to the runtime's registry under their names, then the
 * system that lays them out, feeds them input and paints them.
 */
#include "engine/ui/UiModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TouchControls.hpp"
#include "engine/ui/UiButton.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiText.hpp"

namespace tw {

void registerUi(Runtime& rt) {
    rt.registry().add<Canvas>("Canvas");
    rt.registry().add<UiRect>("UiRect");
    rt.registry().add<UiImage>("UiImage");
    rt.registry().add<UiText>("UiText");
    rt.registry().add<UiButton>("UiButton");
    rt.registry().add<TouchControls>("TouchControls");
    rt.addSystem<UiSystem>(rt);
}

} // namespace tw
