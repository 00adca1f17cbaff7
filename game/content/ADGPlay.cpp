/*
 * Drives the banner and the interstitial through one Ads object, which exists only after initAds.
 * Menu code calls LoadAd and HideBanner, the ad callbacks show a loaded banner or request the next
 * interstitial, and Update drains the ad object and carries out a pending banner removal. The two
 * flags link these paths.
 */
#include "game/content/ADGPlay.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/gameservices/Ads.hpp"
#include "engine/services/gameservices/AdsService.hpp"
#include "game/content/GameServicesSettings.hpp"

namespace facility {

const ComponentType& ADGPlay::StaticType()
{
    static const ComponentType type = ComponentType::Define<ADGPlay>("ADGPlay");
    return type;
}

ADGPlay::ADGPlay() = default;
// Defined here, where Ads is a complete type, because the header only declares it and unique_ptr
// must be able to delete it.
ADGPlay::~ADGPlay() = default;

void ADGPlay::VisitFields(FieldVisitor& fields)
{
    fields.Field("showBanner", showBanner);
    fields.Field("prevShowBanner", prevShowBanner);
}

void ADGPlay::initAds()
{
    const GameServicesSettings settings = GameServicesSettings::Read(scenes().services().Find<Preferences>());
    bannerUnitId = settings.bannerUnitId;
    interstitialUnitId = settings.interstitialUnitId;
    ads = std::make_unique<Ads>(scenes().services().Get<AdsService>().backend(),
                                AdCallbacks{.onBannerLoaded = [this] { HandleAdLoaded(); },
                                            .onInterstitialLoaded = {},
                                            .onInterstitialClicked = [this] { HandleAdClicked(); },
                                            .onInterstitialDismissed = [this] { HandleInterstitialDismissed(); },
                                            .onLoadFailed = {}});
    // Both flags are raised before the request, so a load callback finds showBanner true.
    showBanner = true;
    prevShowBanner = true;
    MakeBanner();
    MakeInterstitial();
}

void ADGPlay::LoadAd()
{
    if (!ads) {
        return;
    }
    showBanner = true;
    prevShowBanner = true;
    // The old banner is replaced on every call, even when no interstitial is ready to show.
    ads->DestroyBanner();
    MakeBanner();
    if (!ads->IsInterstitialLoaded()) {
        Log::Info("Interstitial is not ready yet");
        return;
    }
    ads->ShowInterstitial();
}

// Only lowers the flag; the next Update destroys the banner.
void ADGPlay::HideBanner() { showBanner = false; }

void ADGPlay::HandleAdLoaded()
{
    Log::Info("HandleAdLoaded event received");
    // A banner that finishes loading after HideBanner stays unshown.
    if (showBanner) {
        ads->ShowBanner();
    }
}

void ADGPlay::HandleAdClicked()
{
    MakeInterstitial();
    Log::Info("HandleAdClicked event received");
}

void ADGPlay::HandleInterstitialDismissed()
{
    MakeInterstitial();
    Log::Info("HandleInterstitialDismissed event received");
}

void ADGPlay::Update()
{
    if (!ads) {
        return;
    }
    ads->Drain();
    // True for one frame after a hide: clearing prevShowBanner keeps later frames from destroying
    // the banner again.
    if (!showBanner && prevShowBanner) {
        ads->DestroyBanner();
        prevShowBanner = false;
    }
}

void ADGPlay::MakeBanner()
{
    ads->CreateBanner(bannerUnitId);
    ads->LoadBanner();
}

void ADGPlay::MakeInterstitial()
{
    ads->CreateInterstitial(interstitialUnitId);
    ads->LoadInterstitial();
}

} // namespace facility
