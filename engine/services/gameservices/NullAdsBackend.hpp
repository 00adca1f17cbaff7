#pragma once

#include "engine/services/gameservices/AdsBackend.hpp"

namespace facility {

// Desktop and headless runs show no ads: every load is answered "not available" and the rest is logged.
class NullAdsBackend : public AdsBackend {
public:
    void SetEventHandler(std::function<void(AdEvent event, const std::string& detail)> handler) override;
    void CreateBanner(const BannerSpec& banner) override;
    void LoadBanner() override;
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void CreateInterstitial(const std::string& unitId) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override {}

private:
    std::function<void(AdEvent, const std::string&)> handler;
};

} // namespace facility
