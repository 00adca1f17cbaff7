#pragma once

#include <string>

namespace facility {

// The local player as the disease timers act on it: the sprint meter (`Stamina`), the worn VYR-427 state
// (`ItemsStatus`), the heartbeat, the blur and the vitals (`Health`). The player subsystem implements it on the
// player body; the hub finds it by type.
class DiseasePatient {
public:
    virtual ~DiseasePatient() = default;

    [[nodiscard]] virtual int maxStamina() const = 0;
    virtual void ChangeMaxStamina(int max) = 0;
    // The sprint meter's current pips (`Stamina.m`).
    [[nodiscard]] virtual int staminaPips() const = 0;
    [[nodiscard]] virtual bool using427() const = 0;
    [[nodiscard]] virtual float timer427() const = 0;
    virtual void SetHeartbeatInfection(float infection) = 0;
    // Sets `Health.noBlurChange` and then the motion blur's `blurAmount`.
    virtual void HoldBlur(float blurAmount) = 0;
    [[nodiscard]] virtual float Bloodloss() const = 0;
    virtual void ChangeHealthWithoutBlood(float damage, const std::string& deathMessage) = 0;
    // One clip drawn evenly from the sound table's `CoughSFX`, once on the player's sound source; nothing when
    // the list is empty.
    virtual void Cough() = 0;
};

} // namespace facility
