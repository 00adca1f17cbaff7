/*
 * An ad backend with no ads behind it: requests end up in a list, and events happen only when
 * Raise is called. Showing or loading something therefore triggers no event by itself.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/services/gameservices/AdsBackend.hpp"

namespace facility {

// Records every call as a line ("CreateBanner ca-unit-1", "ShowInterstitial") and lets a test raise the
// events an ad service would.
class FakeAdsBackend : public AdsBackend {
public:
    void Raise(AdEvent event, const std::string& detail = {});
    // Returns a copy, so the result stays unchanged while further calls are recorded.
    [[nodiscard]] std::vector<std::string> Calls() const;

    // Replaces the previous handler and is not itself recorded as a call.
    void SetEventHandler(std::function<void(AdEvent event, const std::string& detail)> handler) override;
    void CreateBanner(const BannerSpec& banner) override;
    void LoadBanner() override { Record("LoadBanner"); }
    void ShowBanner() override { Record("ShowBanner"); }
    void HideBanner() override { Record("HideBanner"); }
    void DestroyBanner() override { Record("DestroyBanner"); }
    void CreateInterstitial(const std::string& unitId) override { Record("CreateInterstitial " + unitId); }
    void LoadInterstitial() override { Record("LoadInterstitial"); }
    void ShowInterstitial() override { Record("ShowInterstitial"); }

private:
    void Record(std::string call);

    // Guards both the call list and the handler; mutable so that the const Calls can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::function<void(AdEvent, const std::string&)> handler;
};

} // namespace facility
