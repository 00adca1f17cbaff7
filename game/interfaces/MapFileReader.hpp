#pragma once

#include <string>

namespace facility {

// The facility-map reader (`LoadZQMap2`): places the rooms of a map file and calls VYRLoading::next, or leaves
// its error on the loading screen's status line.
class MapFileReader {
public:
    virtual ~MapFileReader() = default;

    virtual void Load(const std::string& mapName) = 0;
};

} // namespace facility
