/*
 * Answers disease timers by forwarding each question or change to the object that owns the value.
 * The sprint meter and heartbeat are searched for in the scene, the vitals come from the shared
 * Health instance, and worn item state is read afresh. Nothing is cached, so a replaced player
 * body is picked up on the next call. Missing targets give neutral values or make a change do
 * nothing.
 */
#include "game/player/PlayerPatient.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/interfaces/HeartbeatSound.hpp"
#include "game/player/Health.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/Stamina.hpp"
#include "game/player/WornItems.hpp"

namespace facility {

const ComponentType& PlayerPatient::StaticType()
{
    static const ComponentType type = ComponentType::Define<PlayerPatient>("PlayerPatient");
    return type;
}

// May return null, and every caller checks for it. The search covers the scene, not this object,
// which is why a remote copy reaches the same meter.
Stamina* PlayerPatient::meter() const { return scenes().FindObjectOfType<Stamina>(); }

Health* PlayerPatient::vitals() const { return Health::instance.Get(); }

int PlayerPatient::maxStamina() const
{
    const Stamina* sprint = meter();
    // With no meter the player counts as having full stamina, so a timer sees no loss.
    return sprint != nullptr ? sprint->maxStamina : Stamina::Full;
}

void PlayerPatient::ChangeMaxStamina(int max)
{
    if (Stamina* sprint = meter()) {
        sprint->ChangeMaxStamina(max);
    }
}

int PlayerPatient::staminaPips() const
{
    const Stamina* sprint = meter();
    return sprint != nullptr ? sprint->m : Stamina::Full;
}

bool PlayerPatient::using427() const { return WornItems::Read(scenes()).using427; }

float PlayerPatient::timer427() const { return WornItems::Read(scenes()).timer427; }

void PlayerPatient::SetHeartbeatInfection(float infection)
{
    if (HeartbeatSound* heartbeat = scenes().FindObjectOfType<HeartbeatSound>()) {
        heartbeat->SetInfection(infection);
    }
}

void PlayerPatient::HoldBlur(float blurAmount)
{
    Health* health = vitals();
    if (health == nullptr) {
        return;
    }
    // The flag is raised before the blur is looked up, so it is set even if no MotionBlur is
    // found. This method never lowers it.
    health->noBlurChange = true;
    if (MotionBlur* blur = health->gameObject().GetComponentInChildren<MotionBlur>(true)) {
        blur->blurAmount = blurAmount;
    }
}

float PlayerPatient::Bloodloss() const
{
    const Health* health = vitals();
    return health != nullptr ? health->Bloodloss : 0.0F;
}

void PlayerPatient::ChangeHealthWithoutBlood(float damage, const std::string& deathMessage)
{
    if (Health* health = vitals()) {
        health->ChangeHealthWithoutBlood(damage, deathMessage);
    }
}

void PlayerPatient::Cough()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    const Health* health = vitals();
    // The empty check has to come before the random pick, since an empty list has no valid index.
    if (content == nullptr || health == nullptr || content->SelectedMod.sounds.CoughSFX.empty()) {
        return;
    }
    const auto& coughs = content->SelectedMod.sounds.CoughSFX;
    // The sound plays on the object that carries Health, which need not be the one this component
    // sits on.
    ObjectSound::PlayOneShot(health->gameObject(),
                             coughs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(coughs.size())))]);
}

} // namespace facility
