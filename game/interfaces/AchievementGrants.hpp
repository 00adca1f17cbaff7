#pragma once

#include <string>

namespace facility {

// The achievements service (`Achievements.instance`), found by type: grants an achievement by the game's own id
// ("148", "860", "omni" ...); a second grant of the same id only reports it again.
class AchievementGrants {
public:
    virtual ~AchievementGrants() = default;

    virtual void GetAchievement(const std::string& id) = 0;
};

} // namespace facility
