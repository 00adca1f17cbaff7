#pragma once

#include <vector>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The public-address announcer of the squad's arrival and its threats. Which announcements have played travels
// in the saved game; the announcements themselves come with the announcer.
class NTFAnnouncment final : public Behaviour {
    FACILITY_COMPONENT(NTFAnnouncment)

    std::vector<bool> runned;
};

} // namespace facility
