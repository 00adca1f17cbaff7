/*
 * Answers each load with a failure event, inside the call itself and through the one stored
 * handler, and merely logs the create calls.
 */
#include "engine/services/gameservices/NullAdsBackend.hpp"

#include "engine/core/Log.hpp"

namespace facility {
namespace {
constexpr const char* kNotAvailable = "not available";
}

void NullAdsBackend::SetEventHandler(std::function<void(AdEvent event, const std::string& detail)> eventHandler)
{
    handler = std::move(eventHandler);
}

void NullAdsBackend::CreateBanner(const BannerSpec& banner)
{
    Log::Info("Ads: banner '" + banner.unitId + "' " + kNotAvailable);
}

void NullAdsBackend::LoadBanner()
{
    // A load before SetEventHandler goes unanswered; calling an empty std::function would throw.
    if (handler) {
        handler(AdEvent::BannerFailed, kNotAvailable);
    }
}

void NullAdsBackend::CreateInterstitial(const std::string& unitId)
{
    Log::Info("Ads: interstitial '" + unitId + "' " + kNotAvailable);
}

void NullAdsBackend::LoadInterstitial()
{
    if (handler) {
        handler(AdEvent::InterstitialFailed, kNotAvailable);
    }
}

} // namespace facility
