#pragma once

namespace facility {

// A room's entry volume (`AmbienceRoom`); the loading screen counts them once the level stands.
class RoomEntryVolume {
public:
    virtual ~RoomEntryVolume() = default;
};

} // namespace facility
