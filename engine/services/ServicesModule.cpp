/*
 * Creates the ad, address-opening and app services and hands them to the runtime; the ad and app
 * services are also exposed under their abstract interfaces.
 */
#include "engine/services/ServicesModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/services/AdPlaceholders.hpp"
#include "engine/services/AppServices.hpp"
#include "engine/services/BuiltinAdService.hpp"
#include "engine/services/UrlOpener.hpp"

namespace tw {

void registerServices(Runtime& runtime, const ServiceOptions& options) {
    auto ads = std::make_unique<BuiltinAdService>(runtime);
    ads->drawPlaceholders = options.placeholderAds;
    // The pointer is moved away here, so the lines below use the returned reference.
    BuiltinAdService& builtin = runtime.provide<BuiltinAdService>(std::move(ads));
    runtime.expose<AdService>(builtin);
    if (options.placeholderAds) runtime.addSystem<AdPlaceholders>(builtin);

    runtime.provide<UrlOpener>(std::make_unique<UrlOpener>(runtime, "xdg-open", options.launchUrls));

    // The stand-in SDK's dependency check reports the status in the setting "appServicesStatus" (0 =
    // available).
    int status = 0;
    try {
        // stoi throws on text that does not begin with a number and on values outside the int
        // range; status then keeps its initial 0.
        status = std::stoi(runtime.settings().string("appServicesStatus", "0"));
    } catch (...) {
        runtime.log().error("settings.json: /strings/appServicesStatus: expected an integer; using 0");
    }
    runtime.expose<AppServices>(
        runtime.provide<BuiltinAppServices>(std::make_unique<BuiltinAppServices>(status)));
}

} // namespace tw
