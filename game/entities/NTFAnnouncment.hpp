#pragma once

#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/SquadArrival.hpp"

namespace facility {

// The public-address announcer of the squad's arrival and its threats. Which announcements have played travels
// in the saved game; the announcements themselves come with the announcer. It also brings in the squad when a
// room entry calls it.
class NTFAnnouncment final : public Behaviour, public SquadArrival {
    FACILITY_COMPONENT(NTFAnnouncment)

    std::vector<bool> runned;

    // The announcements begin; their timeline comes with the announcer.
    void StartNTF();
    void SquadArrives() override;
};

} // namespace facility
