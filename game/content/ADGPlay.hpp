#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/AdDisplay.hpp"

namespace facility {

class Ads;

// The ad handler on the object "AdHandler": one 320 x 50 banner at the bottom right while a menu shows, and one
// full-screen interstitial shown on later visits to a menu. The banner and the interstitial are held by the
// platform's ad service (`Ads`); this component decides when they are made, shown and taken down.
class ADGPlay final : public Behaviour, public AdDisplay {
    FACILITY_COMPONENT(ADGPlay)

    // The banner may be shown, and the banner has not been taken down yet.
    bool showBanner = false;
    bool prevShowBanner = false;

    ADGPlay();
    ~ADGPlay() override;
    ADGPlay(const ADGPlay&) = delete;
    ADGPlay& operator=(const ADGPlay&) = delete;

    void VisitFields(FieldVisitor& fields) override;

    // First set-up: the banner and the interstitial are made and each asked for an ad.
    void initAds();
    void LoadAd() override;
    void HideBanner() override;

    // The ad service's events.
    void HandleAdLoaded();
    void HandleAdClicked();
    void HandleInterstitialDismissed();

protected:
    void Update() override;

private:
    void MakeBanner();
    void MakeInterstitial();

    std::unique_ptr<Ads> ads;
    std::string bannerUnitId;
    std::string interstitialUnitId;
};

} // namespace facility
