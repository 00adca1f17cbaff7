#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/interfaces/PlayerBody.hpp"

namespace facility {

class AnimTest;

// The local player's vitals: blood loss (death from 100) and injuries (bleeding from 1), ticked every half
// second, the death sequence and the death screen 4 s after it, gunfire wounds and the two transfers into the
// pocket dimension. Every damage of the game goes through it. The audio source on its object is the player's
// one-shot sound source. It is also the body as the game start drives it.
class Health final : public Behaviour, public PlayerBody {
    FACILITY_COMPONENT(Health)

    static constexpr float DeathThreshold = 100.0F;

    // The local player's vitals.
    static Handle<Health> instance;
    // The entities and the squad ignore the player. Shared by the whole run; set by the console.
    static bool notarget;

    float Bloodloss = 0.0F;
    float Injuries = 0.0F;
    float HealTimer = 0.0F;
    Handle<AudioClip> pdEnter;
    bool noBlurChange = false;
    float blurAmount = 0.0F;
    std::string deathMSG;
    bool godmode = false;
    std::vector<std::string> bloodDrops;
    Handle<GameObject> bloodDropSpawn;
    Handle<Transform> bloodDropTransform;
    std::vector<Handle<AudioClip>> bloodDropsSound;
    bool noBloodDrop = false;
    Handle<AnimTest> playerMovements;

    void VisitFields(FieldVisitor& fields) override;

    void ChangeHealth(float damage, const std::string& DeathMSG);
    void ChangeHealthWithoutBlood(float damage, const std::string& DeathMSG);
    void CheckHealth(const std::string& DeathMSG);
    void Shoot(float hitProb, int particles, bool instaKill, const std::string& dmsg);
    void dropDecal(const std::string& spr);
    void TeleportToPD();
    void TeleportToPDNoAnim(const std::string& message);
    void HealthUpdate();

    [[nodiscard]] bool isLocalPlayer() const override;
    void SetMovementEnabled(bool on) override;
    void SetCharacterControllerEnabled(bool on) override;
    void BeginOpeningSequence(GameObject& intro) override;
    void BeginDirectPlay() override;

    // A fatal check ran and the player has not come back below 100 since.
    [[nodiscard]] bool dying() const { return deathPending; }
    // The joined player's way back from the death screen: blood loss, injuries and the heal timer cleared, the
    // pending death screen cancelled, the camera out of the death pose and both controllers on again.
    void Respawn();

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Bleed();
    void PlayWakeUp(GameObject& intro);
    void Die();
    void DeleteSaveOnHardest();
    void WoundByGunfire();
    void Kill();
    void EnterPocketDimension();
    void ArriveInPocketDimension();
    Routine ShowDeathScreen();
    Routine CaptureIntoPocketDimension();
    Routine TransferIntoPocketDimension(std::string message);
    void PlayOnPlayer(const Handle<AudioClip>& clip) const;
    [[nodiscard]] AnimTest* movements();

    bool deathPending = false;
    RoutineHandle deathScreen;
    // What the game start chose for the two controllers before the body started.
    bool begun = false;
    std::optional<bool> heldMovement;
    std::optional<bool> heldCollider;
};

} // namespace facility
