#pragma once

#include <string_view>

namespace tw {

/// The advertising service as the game sees it: five calls that return at once, whether or not an
/// advertisement is shown. A real network plugs in behind this interface on phones.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void hideAllBanners() = 0;
    virtual void showTopLeftBanner() = 0;
    virtual void showBottomLeftRectangle() = 0;
    virtual void showBottomRightRectangle() = 0;
    virtual void showInterstitial() = 0;
};

} // namespace tw
