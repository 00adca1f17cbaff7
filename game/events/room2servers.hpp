#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class AudioSource;
class DoorScript;
class GameObject;
class Lever;
class LevelObject;
class RoomTemplates;

// The server room. On its first start a guard fires at a VYR-096 figure, the lights fail, both figures vanish
// and a live VYR-096 is left behind; the doors then stay unpowered until the generator and the fuel pump are on
// and the power lever stands at its minimum. Its progress:
//   0 the opening scene plays, 1 scene over and the doors open, 2 the player came in and the doors shut,
//   111 to 222 the lever code of the last pull (hundreds: generator at its maximum, tens: fuel pump at its
//   maximum, units: power at its minimum; 2 when so, else 1).
class room2servers final : public Behaviour {
    FACILITY_COMPONENT(room2servers)

    Handle<Lever> generatorLever;
    Handle<Lever> fuelPumpLever;
    Handle<Lever> powerLever;
    Handle<GameObject> guard;  // with a navigation agent, an animation and a sound source
    Handle<GameObject> vyr096; // with a navigation agent and an animation
    Handle<GameObject> vyr096WayPoint;
    Handle<GameObject> guardWayPoint;
    Handle<GameObject> guardWayPoint2; // where the live VYR-096 is left
    Handle<GameObject> decals;         // the marks of the fight
    std::string vyr096Walk = "vyr096Walk";
    std::string vyr096panic = "vyr096panic";
    std::string vyr096jump = "vyr096jump";
    std::string guardShoot = "guardShoot";
    std::string guardWalk = "guardWalk";
    std::string guardIdle = "guardIdle";
    std::vector<Handle<AudioClip>> sounds; // the guard's two lines
    Handle<AudioClip> gunShot;
    Handle<AudioSource> source; // plays the guard's lines
    Handle<GameObject> generatorSouce;
    bool shooting = false;
    Handle<LevelObject> lo;
    std::vector<Handle<DoorScript>> doors;
    Handle<RoomTemplates> rt;

    static constexpr int SceneOver = 1;
    static constexpr int PlayerCameIn = 2;
    static constexpr int DoorsPowered = 222;
    static constexpr int GeneratorRunning = 220;

    void VisitFields(FieldVisitor& fields) override;

    // A pull of one of the three levers: the code, the generator's sound and the door power follow the levers.
    void UseLever();
    // One shot of the guard; while the guard fires, the next one follows 0.1 s later.
    void shoot();
    // The opening scene's timed steps: the guard stops 7 s in; `wait` runs the timeline's next step.
    void waitGuard();
    void wait();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void OpeningScene();
    void TimelineStep(int step);
    void AfterScene();
    void RestoreLevers(int code);
    void FlickerTheLights();
    void SetAllDoorsPower(bool powered);

    int sceneStep = 0;
};

} // namespace facility
