/*
 * Keeps the on-screen state of the ad placeholders: each request is traced first, then changes the
 * flags or the interstitial's countdown.
 */
#include "engine/services/BuiltinAdService.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void BuiltinAdService::record(const char* op) {
    if (runtime_.trace().enabled()) runtime_.trace().emit("ad", {{"op", op}});
}

void BuiltinAdService::hideAllBanners() {
    record("hide_banners");
    topLeft_ = bottomLeft_ = bottomRight_ = false;
}
void BuiltinAdService::showTopLeftBanner() {
    record("banner_top_left");
    topLeft_ = true;
}
void BuiltinAdService::showBottomLeftRectangle() {
    record("rectangle_bottom_left");
    bottomLeft_ = true;
}
void BuiltinAdService::showBottomRightRectangle() {
    record("rectangle_bottom_right");
    bottomRight_ = true;
}
void BuiltinAdService::showInterstitial() {
    record("interstitial");
    interstitialLeft_ = 2.0;
}

void BuiltinAdService::advance(double realSeconds) {
    // The remainder may end below zero, which counts as not showing: steps of 0.75 s take 2.0 to
    // 1.25, 0.5 and then -0.25.
    if (interstitialLeft_ > 0.0) interstitialLeft_ -= realSeconds;
}

} // namespace tw
