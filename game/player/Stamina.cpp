/*
 * Runs the sprint meter as a counter `m` that two endless coroutines move in opposite directions:
 * one takes pips while the player runs, the other returns them while `run` is off. `Update` flips
 * `run` on Left Shift and passes the result to the controller. Running empties `m` from 19 to -1,
 * then it jumps to -5, so the refill climbs through negative steps before a pip shows again.
 * Callers can also cap or set the counter, or start a timed death.
 */
#include "game/player/Stamina.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/NoclipController.hpp"
#include "game/player/PlayerScreen.hpp"
#include "game/player/WornItems.hpp"

namespace facility {

namespace {

// The wait per pip at a speed factor of 1; a factor of 0.5 stretches it to 0.5 s. At factor 1 a
// full meter of 20 pips lasts 5 s.
constexpr double DrainTickSeconds = 0.25;
constexpr double RefillTickSeconds = 0.5;
constexpr double PlayerLookUpSeconds = 3.0;
constexpr double SupermanSeconds = 60.0;
constexpr float SupermanBlur = 0.5F;
constexpr float SupermanDeathDamage = 999999.0F;

bool WearsGasMask(int wornItem)
{
    // Code 0, nothing worn, and the gap from 4 to 6 count as no mask.
    switch (wornItem) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

} // namespace

const ComponentType& Stamina::StaticType()
{
    // `InvokeRepeating` in `Start` names the method by this string, so the two must match.
    static const ComponentType type =
        ComponentType::Define<Stamina>("Stamina").Method("UpdateEffect", &Stamina::UpdateEffect);
    return type;
}

void Stamina::VisitFields(FieldVisitor& fields)
{
    fields.Field("meters", meters);
    fields.Field("icon", icon);
    fields.Field("m", m);
    fields.Field("Player", Player);
    fields.Field("run", run);
    fields.Field("maxStamina", maxStamina);
    fields.Field("infinityStamina", infinityStamina);
    fields.Field("superman", superman);
    fields.Field("canRun", canRun);
    fields.Field("StaminaEffect", StaminaEffect);
    fields.Field("StaminaEffectTimer", StaminaEffectTimer);
    fields.Field("randBreath", randBreath);
}

void Stamina::Start()
{
    if (LoadFiles* content = LoadFiles::instance.Get()) {
        if (!content->original) {
            if (const GameObject* symbol = icon.Get()) {
                content->GetSprite("sprinticon.png", *symbol);
            }
            for (const Handle<GameObject>& pip : meters) {
                if (const GameObject* shown = pip.Get()) {
                    content->GetSprite("StaminaMeter.jpg", *shown);
                }
            }
        }
        // Both lists are taken for original content too; only the sprites above depend on that
        // flag.
        breath = content->SelectedMod.sounds.BreathSFX;
        breathgas = content->SelectedMod.sounds.GasBreathSFX;
    }
    StartCoroutine(FindPlayer());
    StartCoroutine(Drain());
    StartCoroutine(Refill());
    InvokeRepeating("UpdateEffect", 1.0, 1.0);
    m = Full;
}

void Stamina::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (input == nullptr || !input->GetKeyDown(KeyCode::LeftShift)) {
        return;
    }
    if (m > 0) {
        run = !run;
        SetControllerCanRun(run);
    } else {
        SetControllerCanRun(false);
    }
}

void Stamina::TakePlayerBody(GameObject* body)
{
    Player = body != nullptr ? body->GetComponent<FirstPersonController>() : nullptr;
}

Routine Stamina::FindPlayer()
{
    // A body found by tag replaces one handed over earlier through `TakePlayerBody`; if none is
    // tagged, `Player` stays as it was.
    co_await WaitSeconds(PlayerLookUpSeconds);
    if (const GameObject* body = scenes().FindWithTag("Player")) {
        Player = body->GetComponent<FirstPersonController>();
    }
}

Routine Stamina::Drain()
{
    for (;;) {
        // The tick is divided by the speed factor; a factor of 0 (or less) makes it the smallest wait, the next
        // frame, where dividing would make it endless.
        co_await WaitSeconds(StaminaEffect > 0.0F ? DrainTickSeconds / StaminaEffect : 0.0);
        DrainTick();
    }
}

Routine Stamina::Refill()
{
    for (;;) {
        co_await WaitSeconds(RefillTickSeconds);
        RefillTick();
    }
}

void Stamina::DrainTick()
{
    if (infinityStamina || NoclipController::en) {
        return;
    }
    if (m >= 0) {
        const Input* input = scenes().services().Find<Input>();
        const bool moving =
            input != nullptr && (input->GetAxis(Input::horizontal) != 0.0F || input->GetAxis(Input::vertical) != 0.0F);
        if (!run || !moving) {
            return;
        }
        // Pip `m` is the highest one lit, so it goes out before the counter drops.
        ShowPip(m, false);
        const int before = m--;
        // Breathing belongs to the last pips, as the counter leaves 7 down to 2. The clip is
        // started only when the object is silent, otherwise each tick would restart it.
        if (before >= 2 && before <= 7) {
            ObjectSound::SetLooping(gameObject(), true);
            if (!ObjectSound::IsPlaying(gameObject())) {
                Breathe(randBreath, true);
            }
        }
        return;
    }
    // Reached once `m` is -1, the tick after the last pip went out. From -5 it takes five refill
    // ticks, 2.5 s, before pip 0 lights, and a sixth before `Update` accepts the toggle, which
    // needs `m` above 0.
    if (canRun && run) {
        Breathe(0, false);
        m = Exhausted;
        run = false;
        SetControllerCanRun(false);
    }
}

void Stamina::RefillTick()
{
    if (!canRun || m > Full - 1 || run || m >= maxStamina) {
        return;
    }
    ObjectSound::SetLooping(gameObject(), false);
    // The index is drawn from the plain list but may be used on the gas-mask list, so `Breathe`
    // checks it against the list in use. The draw starts at 1 because clip 0 is the one played on
    // exhaustion.
    randBreath = Random::Range(1, static_cast<int>(breath.size()) - 1);
    m += 1;
    if (m >= 0) {
        ShowPip(m, true);
    }
}

void Stamina::UpdateEffect()
{
    // Called once a second, so the timer counts in seconds: from 3 it takes three calls to reach
    // 0, and the fourth puts the factor back to 1.
    if (StaminaEffectTimer > 0.0F) {
        StaminaEffectTimer -= 1.0F;
    } else {
        StaminaEffect = 1.0F;
    }
}

void Stamina::ChangeMaxStamina(int max)
{
    // A maximum of 0 hides pip 0 as well, so leaving 0 has to light it again; the refill lights
    // only the pips it adds.
    if (maxStamina == 0 && max > 0) {
        ShowPip(0, true);
    }
    maxStamina = max;
    // With `m` at 15, a maximum of 10 cuts it to 10 and puts out pips 19 to 11.
    m = std::min(m, max);
    if (max <= Full - 1) {
        HidePipsAbove(max);
    }
    if (max == 0) {
        ShowPip(0, false);
    }
}

void Stamina::ChangeCurrentStamina(int curr)
{
    m = curr;
    if (curr <= Full - 1) {
        HidePipsAbove(curr);
    }
    if (curr == 0) {
        ShowPip(0, false);
    }
}

void Stamina::SuperMan(bool super)
{
    superman = super;
    if (!super) {
        return;
    }
    if (Health* health = Health::instance.Get()) {
        health->noBlurChange = true;
        if (MotionBlur* blur = health->gameObject().GetComponentInChildren<MotionBlur>(true)) {
            blur->blurAmount = SupermanBlur;
        }
    }
    StartCoroutine(SupermanDeath());
}

Routine Stamina::SupermanDeath()
{
    co_await WaitSeconds(SupermanSeconds);
    // `Health` is looked up after the wait, so the damage goes to the instance that exists then.
    if (Health* health = Health::instance.Get()) {
        health->ChangeHealth(SupermanDeathDamage, GameText("game.superman.death"));
    }
}

void Stamina::ShowPip(int index, bool shown) const
{
    if (index < 0 || index >= static_cast<int>(meters.size())) {
        return;
    }
    if (GameObject* pip = meters[static_cast<std::size_t>(index)].Get()) {
        pip->SetActive(shown);
    }
}

void Stamina::HidePipsAbove(int index) const
{
    // A negative index runs the loop below 0; `ShowPip` ignores those pips.
    for (int pip = Full; pip > index; --pip) {
        ShowPip(pip, false);
    }
}

void Stamina::SetControllerCanRun(bool value) const
{
    if (FirstPersonController* controller = Player.Get()) {
        controller->canrun = value;
    }
}

const std::vector<Handle<AudioClip>>& Stamina::BreathList() const
{
    return WearsGasMask(WornItems::Read(scenes()).s1) ? breathgas : breath;
}

void Stamina::Breathe(int index, bool loop) const
{
    const std::vector<Handle<AudioClip>>& list = BreathList();
    // A list too short for the drawn clip plays nothing.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    ObjectSound::PlayClip(gameObject(), list[static_cast<std::size_t>(index)], loop);
}

} // namespace facility
