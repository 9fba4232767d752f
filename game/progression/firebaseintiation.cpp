#include "game/progression/firebaseintiation.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/services/AppServices.hpp"

#include <string>

namespace tw {

void firebaseintiation::onStart() {
    AppServices* sdk = runtime().service<AppServices>();
    if (!sdk) return;
    // Runs on the SDK's thread: it touches only the shared slot and the (thread-safe) log.
    sdk->checkAndFixDependencies([slot = app, sdk, &log = runtime().log()](int status) {
        if (status == 0)
            slot->store(sdk->defaultInstance());
        else
            log.error("Could not resolve all Firebase dependencies: " + std::to_string(status));
    });
}

} // namespace tw
