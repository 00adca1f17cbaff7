#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "game/interfaces/SharedDoor.hpp"
#include "game/interfaces/TapDoor.hpp"

namespace facility {

class Animator;
class AudioSource;
class BoxCollider;
class DoorElevator;
class DoorRelay;
class GeneratedDoors;
class NavMeshObstacle;

// Every door of the facility, and the one place where a door opens or closes. The player's use runs the access
// rules (hand scanner, checkpoint card, keycard level) and says why it refuses; a scripted use (entities, room
// events, elevators, the door spawner) toggles the door without checks. Each move is animated, voiced and
// locks the door for 1.5 s; checkpoint, lock-room and squad openings close by themselves. Once the level is
// built, CheckDoorGeneration keeps one of every two generated doors standing at one spot and seals those that
// lead nowhere. The host is authoritative; its peers get the open state and the seal when the door spawns, and
// every change after that: the host broadcasts each use, a client sends its own uses to the host. A door inside a
// shared room sends through the room's relay (`roomObject`) instead of its own calls.
class DoorScript final : public NetworkBehaviour, public TapDoor, public SharedDoor {
    FACILITY_COMPONENT(DoorScript)

    // How a door sounds and blocks, decided when it starts.
    enum class Kind { Elevator, Checkpoint, Standard, Heavy, BigContainment, Other };

    Handle<DoorScript> SecondDoor;
    bool opened = false;
    // Set to 7 by every use, relayed state and squad opening.
    float timer = 0.0F;
    bool DoorGeneration = false;
    bool checkpoint = false;
    bool ntf = false;
    Handle<AudioClip> siren;
    bool en = true;
    // The elevator's object (its `DoorElevator`), or none.
    Handle<GameObject> elev;
    int key = 0;
    std::string hand;
    std::string keyCode;
    Handle<AudioSource> aud2;
    std::vector<Handle<AudioClip>> open;
    std::vector<Handle<AudioClip>> close;
    int RandomForDoorGeneration = 0;
    Handle<DoorScript> NearestDoor;
    Handle<Animator> anim;
    Handle<NavMeshObstacle> obstacle;
    bool fakeElev = false;
    bool vyr049 = false;
    bool vyr860door = false;
    bool checkpoint2 = false;
    bool room2pdDoor = false;
    bool lockroom = false;
    Handle<BoxCollider> bCollider;
    bool ignoreVYR079 = false;
    // The `DoorRelay` of the shared room the door stands in, or none.
    Handle<Component> roomObject;

    void VisitFields(FieldVisitor& fields) override;

    // `vyr` on: a scripted use that toggles without checks; off: the player's use with every rule.
    void UseDoor(bool vyr, bool vyr173opens) override;
    void UpdateDoorState(bool vyr173opens);
    void OpenNTF();
    void Open049();
    void CheckDoorGeneration();
    // The same among generated doors found once for a whole round of checks.
    void CheckDoorGeneration(const GeneratedDoors& generated);
    void CDG() { CheckDoorGeneration(); }
    // A placed door does not cut the navigation mesh until the duplicate check kept it: half of the placed doors
    // are removed as twins, and cutting and mending the mesh for each of them is most of the doors' build time.
    void HoldCarvingForDuplicateCheck() { carvingHeld = true; }
    [[nodiscard]] bool IsOpened() const override { return opened; }
    void miniFix();
    void ChangeObstacleState();
    void VYR106Play();
    // The code panel's test of a typed code: "AccessCode" and "MTCode" stand for the hub's codes, "0" never
    // accepts, any other text is the code itself.
    [[nodiscard]] bool AcceptsCode(const std::string& typed) const;
    [[nodiscard]] Kind kind() const { return doorKind; }

    // Sharing with the other player.
    [[nodiscard]] bool HasRelay() const override { return relay() != nullptr; }
    void SendToAll() override;
    // The calls a peer makes; each takes the sender first.
    void CmdOpenDoor(ClientId sender, bool openState, bool secOpenState);
    void TargetSetOpenState(ClientId sender, bool openState);
    void TargetSetSecOpenState(ClientId sender, bool openState);
    // A state relayed through the door's room: `opened`, `timer` 7, then shown unless the door still moves.
    void ReceiveRelayed(bool openState);

    // The hub's tap.
    [[nodiscard]] std::string DoorCode() const override { return keyCode; }
    [[nodiscard]] int KeyLevel() const override { return key; }
    [[nodiscard]] bool hasElevator() const override;
    [[nodiscard]] float elevatorTimer() const override;
    [[nodiscard]] int elevatorFloor() const override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void DeclareRemoteCalls(RemoteCalls& calls) override;
    void WriteSpawnState(BinaryWriter& state) override;
    void ReadSpawnState(BinaryReader& state) override;

private:
    [[nodiscard]] GameObject& PlacedDoor() const;
    [[nodiscard]] bool OnRemoteClient() const;
    [[nodiscard]] DoorRelay* relay() const;
    [[nodiscard]] bool SecondOpened() const;
    // After a use: the host tells every peer, a client tells the host.
    void ShareUse();
    void SendToHost();
    // A received state: shown at once when it changes the door, or by the enable step's alignment when the door
    // is hidden.
    void TakeState(bool openState);
    void ReleaseCarving();
    [[nodiscard]] DoorElevator* Elevator() const;
    [[nodiscard]] Kind DecideKind() const;
    void TakeKindSounds();
    void SetUpObstacle();
    void SetBlocking(bool blocking);
    void ShowBoth(bool vyr173opens);
    void PlayerUse(bool vyr173opens);
    [[nodiscard]] bool PassesAccessRules();
    void CallElevator();
    void UseForestDoor();
    void Seal();
    void Say(const char* message, const Handle<AudioClip>& clip);
    void PlayOwnSound(const Handle<AudioClip>& clip);
    void RetestButtons();
    Routine CanOpen();
    Routine CheckPointEnumerator();
    Routine VYR049Enumerator();
    void CloseSelfOpened();

    Kind doorKind = Kind::Other;
    bool carvingHeld = false;
    // Set by OpenNTF and Open049, which open the paired leaf too: their self-closing closes it again.
    bool closesSecondDoor = false;
};

} // namespace facility
