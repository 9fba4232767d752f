#pragma once

namespace tw {

class Runtime;

struct ServiceOptions {
    bool launchUrls = true;      // false in headless runs: addresses are only recorded
    bool placeholderAds = false; // --ads placeholder
};

/// Provides the advertising service, the web-address opener and the app-services SDK.
void registerServices(Runtime& runtime, const ServiceOptions& options = {});

} // namespace tw
