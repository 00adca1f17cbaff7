#include "engine/services/platform/NullPlatformService.hpp"

#include <algorithm>

namespace facility {

NullPlatformService::NullPlatformService(std::string folder) : dataFolder(std::move(folder))
{
    if (dataFolder.empty() || dataFolder.back() != '/') {
        dataFolder += '/';
    }
}

Status NullPlatformService::Start(const WindowSettings& settings)
{
    width = std::max(settings.width, 1);
    height = std::max(settings.height, 1);
    return Status::Ok();
}

void NullPlatformService::PumpEvents(std::vector<PlatformEvent>& events)
{
    for (const PlatformEvent& event : queued) {
        if (event.type == PlatformEventType::Resized) {
            width = std::max(event.width, 1);
            height = std::max(event.height, 1);
        }
        events.push_back(event);
    }
    queued.clear();
}

} // namespace facility
