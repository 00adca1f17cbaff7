#pragma once

namespace facility {

// The ad handler (`ADGPlay` on the object "AdHandler"), one for the whole run, found by type.
class AdDisplay {
public:
    virtual ~AdDisplay() = default;

    // A fresh banner, and the interstitial when one is loaded: due on every return to a menu.
    virtual void LoadAd() = 0;
    // The banner goes away in the next frame: due when a game starts from the menu.
    virtual void HideBanner() = 0;
};

} // namespace facility
