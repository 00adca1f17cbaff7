#pragma once

// Stand-ins for the services room events report to: the achievements service and the squad's arrival.
#include <string>
#include <vector>

#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/AchievementGrants.hpp"
#include "game/interfaces/SquadArrival.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"

namespace facility::test {

struct GrantedAchievements final : Behaviour, AchievementGrants {
    FACILITY_STAND_IN(GrantedAchievements)
    std::vector<std::string> granted;
    void GetAchievement(const std::string& achievement) override { granted.push_back(achievement); }
};

struct ArrivingSquad final : Behaviour, SquadArrival {
    FACILITY_STAND_IN(ArrivingSquad)
    int arrivals = 0;
    bool flagSetFirst = false;
    void SquadArrives() override
    {
        ++arrivals;
        flagSetFirst = RoomTemplates::instance->ntf_spawned;
    }
};

} // namespace facility::test
