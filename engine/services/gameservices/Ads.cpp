/*
 * Passes the game's ad requests to the backend and brings the backend's events back to the game.
 * An event may arrive on any thread, so the handler only posts it; OnEvent runs later, when the
 * queue is drained, and there updates the loaded flag and calls the matching callback.
 */
#include "engine/services/gameservices/Ads.hpp"

#include "engine/core/Log.hpp"

namespace facility {

Ads::Ads(std::shared_ptr<AdsBackend> adsBackend, AdCallbacks adCallbacks)
    : backend(std::move(adsBackend)), callbacks(std::move(adCallbacks))
{
    // Holding the queue weakly means an event that comes after the queue is gone finds nothing to
    // post to and is dropped.
    backend->SetEventHandler(
        [weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), this](AdEvent event, const std::string& detail) {
            if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
                target->Post("Ads", "OnEvent", [this, event, detail] { OnEvent(event, detail); });
            }
        });
}

// The backend is shared and may outlive this object, so the handler that captured it is taken out.
Ads::~Ads() { backend->SetEventHandler({}); }

void Ads::CreateBanner(const std::string& unitId) { backend->CreateBanner(BannerSpec{unitId}); }

void Ads::CreateInterstitial(const std::string& unitId)
{
    interstitialLoaded = false;
    backend->CreateInterstitial(unitId);
}

void Ads::ShowInterstitial()
{
    if (!interstitialLoaded) {
        Log::Info("Interstitial not shown: none is loaded");
        return;
    }
    // Cleared before the backend is called, so a second call shows nothing until another loaded
    // event arrives.
    interstitialLoaded = false;
    backend->ShowInterstitial();
}

void Ads::OnEvent(AdEvent event, const std::string& detail)
{
    const auto run = [](const std::function<void()>& callback) {
        if (callback) {
            callback();
        }
    };
    switch (event) {
    case AdEvent::BannerLoaded:
        run(callbacks.onBannerLoaded);
        break;
    case AdEvent::InterstitialLoaded:
        interstitialLoaded = true;
        run(callbacks.onInterstitialLoaded);
        break;
    case AdEvent::InterstitialClicked:
        run(callbacks.onInterstitialClicked);
        break;
    case AdEvent::InterstitialDismissed:
        run(callbacks.onInterstitialDismissed);
        break;
    case AdEvent::BannerFailed:
    case AdEvent::InterstitialFailed:
        // A failed banner leaves an interstitial that is already loaded available.
        if (event == AdEvent::InterstitialFailed) {
            interstitialLoaded = false;
        }
        Log::Info("Ad not loaded: " + detail);
        if (callbacks.onLoadFailed) {
            callbacks.onLoadFailed(detail);
        }
        break;
    }
}

} // namespace facility
