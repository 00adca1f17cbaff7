/*
 * A platform service that works in memory: it keeps the window's size and mode, and records the
 * addresses, resolutions and quits asked of it. Requests to quit or resize also push an event, and
 * PumpEvents passes the queued ones to the caller.
 */
#include "engine/services/platform/NullPlatformService.hpp"

#include <algorithm>

#include "engine/services/platform/WebAddress.hpp"

namespace facility {

NullPlatformService::NullPlatformService(std::string folder) : dataFolder(std::move(folder))
{
    // The folder ends in a slash from here on, so a file name can be appended directly; an empty
    // folder becomes "/".
    if (dataFolder.empty() || dataFolder.back() != '/') {
        dataFolder += '/';
    }
}

Status NullPlatformService::Start(const WindowSettings& settings)
{
    width = std::max(settings.width, 1);
    height = std::max(settings.height, 1);
    fullscreen = settings.fullscreen;
    return Status::Ok();
}

Status NullPlatformService::OpenUrl(std::string_view address)
{
    // A refused address is not recorded.
    if (!IsWebAddress(address)) {
        return Status::Error("not an http or https address: the browser opens none other");
    }
    opened.emplace_back(address);
    return Status::Ok();
}

void NullPlatformService::Quit()
{
    ++quitCalls;
    Push({PlatformEventType::QuitRequested});
}

Status NullPlatformService::SetResolution(Resolution size, bool fullScreen)
{
    if (size.width < 1 || size.height < 1) {
        return Status::Error("a resolution needs a width and a height of at least one pixel");
    }
    resolutions.push_back({size, fullScreen});
    // The mode changes at once, while width and height wait until PumpEvents reaches a Resized
    // event.
    fullscreen = fullScreen;
    Push({PlatformEventType::Resized, size.width, size.height});
    return Status::Ok();
}

void NullPlatformService::PumpEvents(std::vector<PlatformEvent>& events)
{
    for (const PlatformEvent& event : queued) {
        // With several resizes queued, the last one decides the size.
        if (event.type == PlatformEventType::Resized) {
            width = std::max(event.width, 1);
            height = std::max(event.height, 1);
        }
        events.push_back(event);
    }
    queued.clear();
}

} // namespace facility
