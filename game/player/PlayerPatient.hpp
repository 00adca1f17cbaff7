#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/DiseasePatient.hpp"

namespace facility {

class Health;
class Stamina;

// The local player as the hub's disease timers act on it, on the player body: the sprint meter, the worn
// VYR-427, the heartbeat, the blur and the vitals. The vitals and the meter keep their own fields, so the
// timers reach them through this one component. A remote player's copy answers for the local player too.
class PlayerPatient final : public Behaviour, public DiseasePatient {
    FACILITY_COMPONENT(PlayerPatient)

    [[nodiscard]] int maxStamina() const override;
    void ChangeMaxStamina(int max) override;
    [[nodiscard]] int staminaPips() const override;
    [[nodiscard]] bool using427() const override;
    [[nodiscard]] float timer427() const override;
    void SetHeartbeatInfection(float infection) override;
    void HoldBlur(float blurAmount) override;
    [[nodiscard]] float Bloodloss() const override;
    void ChangeHealthWithoutBlood(float damage, const std::string& deathMessage) override;
    void Cough() override;

private:
    [[nodiscard]] Stamina* meter() const;
    [[nodiscard]] Health* vitals() const;
};

} // namespace facility
