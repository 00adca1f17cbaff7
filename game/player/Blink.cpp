/*
 * Runs the blink meter on two clocks: an endless coroutine that calls Tick, and Update, which
 * reads the key and fades the covers frame by frame. The fade coroutines hold a cover opaque for
 * their time, then hand it to Update by setting blTime or whTime. They share blscreentime, which
 * stops the countdown of m while a timed cover is up. BlinkNow shows the pips again but leaves m
 * to its callers, so a caller must also set m back to Full.
 */
#include "game/player/Blink.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/InfectionChamber.hpp"
#include "game/player/Health.hpp"
#include "game/player/PlayerScreen.hpp"

namespace facility {

namespace {

constexpr float OpeningCoverSeconds = 3.0F;
constexpr float BlinkSeconds = 0.2F;
constexpr float BlackFadeOut = 0.1F;
constexpr float WhiteFadeOut = 0.2F;
constexpr std::string_view VYR008Room = "room008";

} // namespace

const ComponentType& Blink::StaticType()
{
    static const ComponentType type = ComponentType::Define<Blink>("Blink");
    return type;
}

void Blink::VisitFields(FieldVisitor& fields)
{
    fields.Field("meters", meters);
    fields.Field("icon", icon);
    fields.Field("m", m);
    fields.Field("blscreentime", blscreentime);
    fields.Field("blackScreen", blackScreen);
    fields.Field("whiteScreen", whiteScreen);
    fields.Field("BlinkEffect", BlinkEffect);
    fields.Field("BlinkEffectTimer", BlinkEffectTimer);
    fields.Field("EyeDropsEffect", EyeDropsEffect);
    fields.Field("EyeDropsEffectTimer", EyeDropsEffectTimer);
    fields.Field("EyeDropsMotionBlur", EyeDropsMotionBlur);
    fields.Field("blTime", blTime);
    fields.Field("whTime", whTime);
    fields.Field("LightBlink", LightBlink);
}

void Blink::Start()
{
    if (LoadFiles* content = LoadFiles::instance.Get(); content != nullptr && !content->original) {
        if (const GameObject* symbol = icon.Get()) {
            content->GetSprite("BlinkIcon.png", *symbol);
        }
        for (const Handle<GameObject>& pip : meters) {
            if (const GameObject* shown = pip.Get()) {
                content->GetSprite("BlinkMeter.jpg", *shown);
            }
        }
    }
    StartCoroutine(OpeningCover());
    StartCoroutine(MeterTick());
    m = Full;
}

// With both factors at 1 a tick lasts 1 * 0.6 * 1 + 0.05 = 0.65 s; an eye drops factor of 3
// stretches it to 1.85 s. The 0.05 keeps the wait above zero even when a factor is 0.
double Blink::TickSeconds() const
{
    return static_cast<double>(BlinkEffect) * 0.6 * static_cast<double>(EyeDropsEffect) + 0.05;
}

// The opening cover does not pause the meter; only its end refills it.
Routine Blink::OpeningCover()
{
    if (GameObject* cover = blackScreen.Get()) {
        cover->SetActive(true);
    }
    SetCover(blackScreen, 0.0F, 1.0F);
    co_await WaitSeconds(OpeningCoverSeconds);
    ShowAllPips();
    m = Full;
    if (GameObject* cover = blackScreen.Get()) {
        cover->SetActive(false);
    }
}

Routine Blink::MeterTick()
{
    for (;;) {
        // The length is fixed before the wait, so a factor that changes meanwhile counts only from
        // the next tick.
        const double tickSeconds = TickSeconds();
        co_await WaitSeconds(tickSeconds);
        Tick();
    }
}

void Blink::Tick()
{
    if (!blscreentime) {
        // From Full, 20 ticks hide pips 19 down to 0 and leave m at -1; the 21st tick blinks. At
        // 0.65 s a tick that is 13.65 s.
        if (m < 0) {
            BlinkNow();
            m = Full;
        } else {
            ShowPip(m, false);
            m -= 1;
        }
    }
    // This timer counts ticks, not seconds: a value of 10 lasts ten ticks, and the tick after them
    // resets the factor.
    if (BlinkEffectTimer > 0.0F) {
        BlinkEffectTimer -= 1.0F;
    } else {
        BlinkEffect = 1.0F;
        BlinkEffectTimer = 0.0F;
    }
    if (EyeDropsEffectTimer > 0.0F) {
        // Unlike the timer above, this one loses the length of a tick, so it is in seconds.
        // Clamping to exactly 0 makes the test below hold, and it holds once, because the outer
        // condition then fails.
        EyeDropsEffectTimer = std::max(0.0F, EyeDropsEffectTimer - static_cast<float>(TickSeconds()));
        if (EyeDropsEffectTimer == 0.0F) {
            EyeDropsEffect = 1.0F;
            BlinkNow();
            m = Full;
            // The blur is released only for drops that asked to hold it.
            if (EyeDropsMotionBlur) {
                if (Health* health = Health::instance.Get()) {
                    health->noBlurChange = false;
                }
            }
        }
    }
}

void Blink::BlinkNow()
{
    ShowAllPips();
    for (VYR173AI* entity : scenes().FindObjectsOfType<VYR173AI>()) {
        entity->BlinkMoveVYR173();
    }
    EnableBlackScreenForTime(BlinkSeconds);
}

void Blink::EnableBlackScreenForTime(float time)
{
    // Set before the coroutine starts, so that Tick is already paused whenever the coroutine gets
    // to run.
    blscreentime = true;
    StartCoroutine(BlackFade(time));
}

void Blink::EnableWhiteScreenForTime(float time)
{
    blscreentime = true;
    StartCoroutine(WhiteFade(time));
}

// Overlapping fades each end on their own schedule: the first to end already refills the meter and starts
// the fade-out.
Routine Blink::BlackFade(float time)
{
    if (GameObject* cover = blackScreen.Get()) {
        cover->SetActive(true);
    }
    SetCover(blackScreen, 0.0F, 1.0F);
    co_await WaitSeconds(time);
    blscreentime = false;
    ShowAllPips();
    m = Full;
    // Update takes over from here: with 0.05 s of the 0.1 s left, the cover's alpha is 0.5.
    blTime = BlackFadeOut;
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr || hub->roomName != VYR008Room) {
        co_return;
    }
    if (InfectionChamber* chamber = scenes().FindObjectOfType<InfectionChamber>()) {
        chamber->Blink();
    }
}

Routine Blink::WhiteFade(float time)
{
    if (GameObject* cover = whiteScreen.Get()) {
        cover->SetActive(true);
    }
    SetCover(whiteScreen, 1.0F, 1.0F);
    co_await WaitSeconds(time);
    blscreentime = false;
    ShowAllPips();
    m = Full;
    whTime = WhiteFadeOut;
}

void Blink::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (input != nullptr && input->GetKeyDown(KeyCode::Space)) {
        BlinkNow();
        m = Full;
    }
    const float dt = time().deltaTime();
    if (whTime > 0.0F) {
        whTime -= dt;
        SetCover(whiteScreen, 1.0F, whTime / WhiteFadeOut);
    }
    if (blTime > 0.0F) {
        blTime -= dt;
        SetCover(blackScreen, 0.0F, blTime / BlackFadeOut);
    }
    // Runs after the black fade and writes the same cover, so the flicker's alpha wins when both
    // are active. With 2 s left and a draw of 0.8, 1.6 is cut to 1; near the end the flicker gets
    // fainter.
    if (LightBlink > 0.0F) {
        LightBlink -= dt;
        SetCover(blackScreen, 0.0F, std::min(LightBlink * Random::Cosmetic().Range(0.3F, 0.8F), 1.0F));
    }
}

void Blink::ShowAllPips() const
{
    for (int pip = 0; pip <= Full; ++pip) {
        ShowPip(pip, true);
    }
}

void Blink::ShowPip(int index, bool shown) const
{
    // ShowAllPips asks for all 20 indexes and Tick for m, so this check lets the list of pips be
    // shorter.
    if (index < 0 || index >= static_cast<int>(meters.size())) {
        return;
    }
    if (GameObject* pip = meters[static_cast<std::size_t>(index)].Get()) {
        pip->SetActive(shown);
    }
}

void Blink::SetCover(const Handle<GameObject>& cover, float grey, float alpha)
{
    if (const GameObject* image = cover.Get()) {
        PlayerScreen::SetImageColour(*image, {grey, grey, grey, alpha});
    }
}

} // namespace facility
