/*
 * Stores each call as text under a mutex, and raises events on the thread of whoever calls Raise.
 */
#include "engine/services/gameservices/FakeAdsBackend.hpp"

namespace facility {

void FakeAdsBackend::Raise(AdEvent event, const std::string& detail)
{
    // The handler is copied under the lock and run after it is released, because a handler that
    // called back into this object would otherwise lock the same mutex twice.
    std::function<void(AdEvent, const std::string&)> target;
    {
        std::lock_guard lock(mutex);
        target = handler;
    }
    if (target) {
        target(event, detail);
    }
}

std::vector<std::string> FakeAdsBackend::Calls() const
{
    std::lock_guard lock(mutex);
    return calls;
}

void FakeAdsBackend::SetEventHandler(std::function<void(AdEvent event, const std::string& detail)> eventHandler)
{
    std::lock_guard lock(mutex);
    handler = std::move(eventHandler);
}

void FakeAdsBackend::CreateBanner(const BannerSpec& banner)
{
    // A default banner for unit "a" is recorded as "CreateBanner a 320x50".
    Record("CreateBanner " + banner.unitId + " " + std::to_string(banner.width) + "x" + std::to_string(banner.height));
}

void FakeAdsBackend::Record(std::string call)
{
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
}

} // namespace facility
