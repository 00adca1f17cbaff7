#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The blink meter of the HUD and the owner of the two full-screen covers. The meter's 20 pips empty at a
// fixed pace; when it is empty, or at the blink key, the player blinks: the screen goes black for 0.2 s and
// every VYR-173 entity takes its move. The covers are also the game's shared fades: black or white for a
// given time, with the meter paused behind them and full again when they end. One per game scene, found by
// type.
class Blink final : public Behaviour {
    FACILITY_COMPONENT(Blink)

    static constexpr int Full = 19;

    std::vector<Handle<GameObject>> meters;
    Handle<GameObject> icon;
    int m = Full;
    bool blscreentime = false;
    Handle<GameObject> blackScreen;
    Handle<GameObject> whiteScreen;
    float BlinkEffect = 1.0F;
    float BlinkEffectTimer = 0.0F;
    float EyeDropsEffect = 1.0F;
    float EyeDropsEffectTimer = 0.0F;
    bool EyeDropsMotionBlur = false;
    float blTime = 0.0F;
    float whTime = 0.0F;
    float LightBlink = 0.0F;

    void VisitFields(FieldVisitor& fields) override;

    void EnableBlackScreenForTime(float time);
    void EnableWhiteScreenForTime(float time);
    // The tick length for the factors as they are now.
    [[nodiscard]] double TickSeconds() const;

protected:
    void Start() override;
    void Update() override;

private:
    Routine OpeningCover();
    Routine MeterTick();
    Routine BlackFade(float time);
    Routine WhiteFade(float time);
    void Tick();
    void BlinkNow();
    void ShowAllPips() const;
    void ShowPip(int index, bool shown) const;
    static void SetCover(const Handle<GameObject>& cover, float grey, float alpha);
};

} // namespace facility
