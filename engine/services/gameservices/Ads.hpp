#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/gameservices/AdsBackend.hpp"

namespace facility {

struct AdCallbacks {
    std::function<void()> onBannerLoaded;
    std::function<void()> onInterstitialLoaded;
    std::function<void()> onInterstitialClicked;
    std::function<void()> onInterstitialDismissed;
    std::function<void(const std::string& reason)> onLoadFailed;
};

// The game's banner and interstitial. Events reach the callbacks on the main thread in Drain; an
// interstitial counts as loaded from its loaded event until it is shown.
class Ads {
public:
    Ads(std::shared_ptr<AdsBackend> backend, AdCallbacks callbacks);
    ~Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    void CreateBanner(const std::string& unitId);
    void LoadBanner() { backend->LoadBanner(); }
    void ShowBanner() { backend->ShowBanner(); }
    void HideBanner() { backend->HideBanner(); }
    void DestroyBanner() { backend->DestroyBanner(); }
    void CreateInterstitial(const std::string& unitId);
    void LoadInterstitial() { backend->LoadInterstitial(); }
    [[nodiscard]] bool IsInterstitialLoaded() const { return interstitialLoaded; }
    // Shows the interstitial if one is loaded; otherwise nothing happens.
    void ShowInterstitial();
    void Drain() { mainThread->Drain(); }

private:
    void OnEvent(AdEvent event, const std::string& detail);

    std::shared_ptr<AdsBackend> backend;
    AdCallbacks callbacks;
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
    bool interstitialLoaded = false;
};

} // namespace facility
