#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class FirstPersonController;

// The sprint meter of the HUD: 20 pips that empty while the player runs with a direction held and refill while
// they do not run, the run toggle (Left Shift), the breathing of an exhausted player, the speed factor of
// syringes and the timed death of the superman state. One per game scene, found by type.
class Stamina final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(Stamina)

    static constexpr int Full = 19;
    static constexpr int Exhausted = -5;

    // Pip i is shown while i <= m.
    std::vector<Handle<GameObject>> meters;
    Handle<GameObject> icon;
    int m = Full;
    Handle<FirstPersonController> Player;
    bool run = false;
    int maxStamina = Full;
    bool infinityStamina = false;
    bool superman = false;
    bool canRun = true;
    float StaminaEffect = 1.0F;
    float StaminaEffectTimer = 0.0F;
    std::vector<Handle<AudioClip>> breath;
    std::vector<Handle<AudioClip>> breathgas;
    int randBreath = 0;

    void VisitFields(FieldVisitor& fields) override;

    void ChangeMaxStamina(int max);
    void ChangeCurrentStamina(int curr);
    void SuperMan(bool super);
    void UpdateEffect();
    // The game start hands the meter the new player body.
    void TakePlayerBody(GameObject* body) override;

protected:
    void Start() override;
    void Update() override;

private:
    Routine FindPlayer();
    Routine Drain();
    Routine Refill();
    Routine SupermanDeath();
    void DrainTick();
    void RefillTick();
    void ShowPip(int index, bool shown) const;
    void HidePipsAbove(int index) const;
    void SetControllerCanRun(bool value) const;
    // The breathing list of the worn item: the gas-mask list behind a mask, else the plain one.
    [[nodiscard]] const std::vector<Handle<AudioClip>>& BreathList() const;
    void Breathe(int index, bool loop) const;
};

} // namespace facility
