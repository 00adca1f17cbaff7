#pragma once

#include <deque>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AudioSource;
class CharacterController;
class DoorScript;
class GameObject;
class Transform;

// The Gate B finale, placed switched off in the gate area until the start volume switches it on: camera shakes
// and helicopters (one crashes, two turn back), then the alpha-warhead countdown. Armed warheads detonate and end
// the run on ending 3; otherwise the countdown fails, two squad figures walk in and fire, ending 2. Its own volume
// is the VYR-173 trap: touching the figure while it waits there snaps the player's neck, ending 4.
class EXIT1 final : public Behaviour {
    FACILITY_COMPONENT(EXIT1)

    Handle<AudioSource> alarm;
    Handle<AudioSource> music1;
    Handle<AudioSource> music2;
    Handle<AudioSource> AW;
    Handle<AudioSource> AWFailed;
    Handle<AudioSource> Explode;
    Handle<AudioSource> siren;
    Handle<AudioSource> shoot;
    Handle<GameObject> Player;
    Handle<GameObject> apache1; // the helicopter is on it or below it
    Handle<GameObject> apache2;
    Handle<GameObject> apache3;
    Handle<CharacterController> MTF1;
    Handle<CharacterController> MTF2;
    Handle<Transform> MTFpoint1;
    Handle<Transform> MTFpoint2;
    Handle<DoorScript> MTFDoor;
    Handle<GameObject> canvas;
    bool AWEnabled = true;
    bool VYR173Contained = false;
    bool failed = false;
    bool played = false;
    Handle<GameObject> vyr173Ending;

    static constexpr float FarClip = 150.0F;
    static constexpr float SquadSpeed = 2.0F;
    static constexpr float AtPoint = 1.0F;
    static constexpr float MusicFade = 0.5F;
    static constexpr double EndingDelay = 4.0;
    static constexpr float TrapBlackout = 0.2F;
    // Ending numbers of the end screen.
    static constexpr int Detonation = 3;
    static constexpr int SquadShot = 2;
    static constexpr int NeckSnap = 4;

    void VisitFields(FieldVisitor& fields) override;

    Routine StartEvent();
    Routine alphaWarheadsPrepare();
    Routine alphaWarheadsEnabled();
    Routine alphaWarheadsDisabled();
    // 4 s later: the overlay goes and the end screen shows the ending.
    void wait(int ending);
    // The oldest ending whose 4 s have passed.
    void ShowDueEnding();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void LoadClips();
    void SquadWalksIn();
    void CrossFadeMusic();
    void SpringTheTrap();
    void HideHudShowCanvas();

    std::deque<int> endingsDue;
};

} // namespace facility
