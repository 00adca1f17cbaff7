#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The named reasons that keep the scene fog off ("IntroSeq", "nvgoggles", "PDtrenches"): the fog is on
// exactly while there is none. The set is shared by the whole run and emptied when a level is loaded; every
// change is applied to the fog of the scene the player's component lives in.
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
    void OnDestroy() override;

private:
    // Switches the scene fog on or off by the reasons; nothing without a live component or a renderer.
    static void UpdateFog();

    // The component whose scene the reasons apply to: the local player's, the newest one made.
    static Handle<PlayerFog> applier;
};

} // namespace facility
