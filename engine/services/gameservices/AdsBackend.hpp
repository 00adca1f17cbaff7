#pragma once

#include <functional>
#include <string>

namespace facility {

enum class AdEvent {
    BannerLoaded,
    BannerFailed,
    InterstitialLoaded,
    InterstitialFailed,
    InterstitialClicked,
    InterstitialDismissed
};

// The banner the game shows: a fixed 320 x 50 strip anchored at the bottom right of the screen.
struct BannerSpec {
    std::string unitId;
    int width = 320;
    int height = 50;
};

// A platform's ad service. Calls return at once; events may come on any thread. Unit ids are configuration.
class AdsBackend {
public:
    virtual ~AdsBackend() = default;

    virtual void SetEventHandler(std::function<void(AdEvent event, const std::string& detail)> handler) = 0;
    virtual void CreateBanner(const BannerSpec& banner) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void CreateInterstitial(const std::string& unitId) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

} // namespace facility
