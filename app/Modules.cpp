#include "app/Modules.hpp"

#include "app/DemoPulse.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerModules(Runtime& runtime) {
    runtime.registry().add<DemoPulse>("DemoPulse");
}

} // namespace tw
