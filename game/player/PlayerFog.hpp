#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The named reasons that keep the scene fog off ("IntroSeq", "nvgoggles", "PDtrenches"): the fog is on
// exactly while there is none. The set is shared by the whole run and emptied when a level is loaded.
class PlayerFog final : public Behaviour {
    FACILITY_COMPONENT(PlayerFog)

    static std::vector<std::string> fogRemove;

    static void Add(std::string_view reason);
    static void Remove(std::string_view reason);
    static void Clear();
    // The scene fog as the reasons leave it.
    [[nodiscard]] static bool FogOn() { return fogRemove.empty(); }

protected:
    void Awake() override;
};

} // namespace facility
