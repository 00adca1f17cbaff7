#pragma once

namespace facility {

// The task-force squad's arrival as the room entry volumes call it, on the first entry into a room of zone 2:
// the hub's announcement source takes the first clip of the sound table's `mtfAnnouncmentSFX`, every squad
// member (tagged "MTF1") is switched on, the announcements start and the source plays. The squad's
// announcer implements it; the caller records `RoomTemplates.ntf_spawned` first.
class SquadArrival {
public:
    virtual ~SquadArrival() = default;

    virtual void SquadArrives() = 0;
};

} // namespace facility
