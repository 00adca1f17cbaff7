#include "engine/backends/sdl/SdlInputService.hpp"

#include <algorithm>

namespace facility {

void SdlInputService::Poll(std::vector<InputEvent>& events)
{
    std::move(gathered.begin(), gathered.end(), std::back_inserter(events));
    gathered.clear();
}

} // namespace facility
