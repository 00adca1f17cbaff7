#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class AudioSource;
class CharacterController;
class GameObject;
class Health;
class NTFAI_improved;
class SkinnedMeshRenderer;
class Transform;
class VYR173Mover;

// The VYR-173 entity (its object is tagged "vyr173"): a statue that moves only while no camera draws it, or in
// the short window each blink of the player opens. It slides toward the player on its own steering, snaps the
// player's neck within reach, plays its stingers when the player looks at it again close by, and once the squad
// has boxed it rides with the carrier and does nothing else.
class VYR173AI final : public Behaviour {
    FACILITY_COMPONENT(VYR173AI)

    static constexpr float KillReach = 2.25F;
    static constexpr float SenseRange = 25.0F;
    static constexpr float StingerWait = 60.0F;

    Handle<GameObject> player;      // found by tag "Player" when missing
    Handle<GameObject> secondPoint; // found by tag "SecondPlayerPoint" with the player
    float speed = 0.0F;             // 10 once started; the console writes it, no movement reads it
    float scale = 0.0F;             // 14 once started
    bool canMove = true;
    bool captured = false;
    Handle<NTFAI_improved> ntf; // the squad member carrying the box
    Handle<GameObject> cont_box;
    bool MOVE = false; // the blink window is open
    bool seePlayer = false;
    bool haveFloor = false;
    float LastSeen = 0.0F; // seconds counted toward the next near stinger
    float dist = 0.0F;
    float LastDist = 0.0F;
    bool horrorPlayed = false; // the stingers of the current sighting were weighed
    Handle<SkinnedMeshRenderer> mesh;
    std::string halloweenMat; // a material asset
    Handle<AudioSource> audio;
    Handle<AudioSource> audiomoving;
    Handle<AudioSource> audiohorror;
    Handle<AudioSource> audioRattle;
    std::vector<Handle<AudioClip>> killed;
    std::vector<Handle<AudioClip>> horrorSFX;
    std::vector<Handle<AudioClip>> RattleSFX;
    Handle<VYR173Mover> agent;
    Handle<CharacterController> controller;

    void VisitFields(FieldVisitor& fields) override;

    // Boxed by the squad: captured, held still, its box shown, its colliders off, 1 unit above the carrier.
    void ContBox(NTFAI_improved& carrier);
    // Places the entity, dropping it onto the floor when a downward ray of at most 6 units finds one farther
    // than 0.5 below; it may move afterwards when `canM` is set and it is not boxed.
    void Warp(float x, float y, float z, bool canM);
    // A blink of the player opens a 0.15 s window in which the entity may move even while it is looked at; the
    // first window to end stops the mover. Nothing happens while it may not move.
    void BlinkMoveVYR173();
    void SetHalloweenTexture();

    // The 0.5 s step: the floor snap and whether the player is near enough to hunt.
    void miniUpdate();

    // The death text of the room the player stands in.
    [[nodiscard]] static std::string_view DeathKey(std::string_view roomName);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Routine CloseBlinkWindow();
    void FindPlayer();
    void FollowCarrier();
    void Approach();
    void Stingers();
    [[nodiscard]] bool SightTest() const;
    [[nodiscard]] bool Drawn() const;
    [[nodiscard]] Health* PlayerHealth() const;
    void FacePlayer();
    void StopMover();
    void SetDragVolume(float volume);
};

} // namespace facility
