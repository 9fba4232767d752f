#pragma once

#include "engine/services/AdService.hpp"

namespace tw {

class Runtime;

/// The built-in advertising service: reaches no network. Each call is an `ad {op}` trace event and
/// updates which placeholders would be on screen, so that `--ads placeholder` can draw them.
class BuiltinAdService : public AdService {
public:
    explicit BuiltinAdService(Runtime& runtime) : runtime_(runtime) {}

    void hideAllBanners() override;
    void showTopLeftBanner() override;
    void showBottomLeftRectangle() override;
    void showBottomRightRectangle() override;
    void showInterstitial() override;

    /// Placeholder state.
    bool topLeftBanner() const { return topLeft_; }
    bool bottomLeftRectangle() const { return bottomLeft_; }
    bool bottomRightRectangle() const { return bottomRight_; }
    /// The interstitial card shows until closed (a click) or for 2 s of real time.
    bool interstitialShowing() const { return interstitialLeft_ > 0.0; }
    void closeInterstitial() { interstitialLeft_ = 0.0; }
    /// Advances the interstitial's own clock (unscaled seconds: it runs while the game is paused).
    void advance(double realSeconds);

    bool drawPlaceholders = false;

private:
    void record(const char* op);
    Runtime& runtime_;
    bool topLeft_ = false, bottomLeft_ = false, bottomRight_ = false;
    double interstitialLeft_ = 0.0;
};

} // namespace tw
