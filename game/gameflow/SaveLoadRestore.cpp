// The restore routine of SaveLoad: stages A to D, run in one frame once the cleared level has waited.
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Color.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR106Room.hpp"
#include "game/entities/VYR106RoomButton.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/events/room035.hpp"
#include "game/events/room049.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "game/machinery/Elevator.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/VYR914key.hpp"
#include "game/machinery/VYR914knob.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/Stamina.hpp"
#include "game/player/StartItems.hpp"

namespace facility {

namespace {

// RestoreByTag, RestoreObject and RestoreWorld all rely on this tag to recognise the player body.
constexpr std::string_view PlayerTag = "Player";
constexpr std::string_view RestoreParentTag = "Objects";
constexpr std::string_view RoomSpriteTag = "RoomSprite";
constexpr std::string_view PocketDimension = "room2pd";
constexpr int StaminaWith714 = 2;
constexpr int StaminaFull = 19;
// The coffin lever uses this angle with both signs: 90 for up and -90 for down.
constexpr float CoffinLeverUp = 90.0F;
constexpr float RestoredFogStart = 0.0F;
constexpr float RestoredFogEnd = 15.0F;
// The restored body is spawned as the player object of this client, so the restoring side plays it
// itself.
constexpr ClientId HostClient = 0;
const Color RestoredAmbient{55.0F / 255.0F, 55.0F / 255.0F, 55.0F / 255.0F, 1.0F};

// Removes blanks anywhere in the text, not just at its ends, so " room 2\n" becomes "room2".
// Template lookup and the error log both use it, so they show the same id.
std::string WithoutBlanks(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

// substr stops at the end of a shorter text, so "for" against "forest" simply compares unequal
// instead of throwing. The comparison is case-sensitive.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A component the saved values need; a missing one fails the object.
template <typename T>
T& Below(const GameObject& object, std::string_view what)
{
    T* found = object.GetComponentInChildren<T>(true);
    if (found == nullptr) {
        // The throw ends up in the catch of RestoreLevel, which logs it and goes on with the next
        // object.
        throw std::runtime_error("no " + std::string(what) + " on " + object.name());
    }
    return *found;
}

// The saved yaw as a whole room turn: rounded to the nearest degree, so a float round trip never turns 270
// into 269 or 0 into 359.
int RoomAngle(const Quaternion& rotation)
{
    // For example, 269.9998 rounds to 270, and 359.7 rounds to 360, which the remainder turns into
    // 0.
    const long turn = std::lround(EulerAngles(rotation).y) % 360;
    // The remainder keeps the sign of a negative yaw, so -90 needs a full turn added to give 270.
    return static_cast<int>(turn < 0 ? turn + 360 : turn);
}

} // namespace

// Clears the scene, then recreates the saved objects in list order, then applies the values that
// need those objects in place. Only the object stage catches general failures; an exception from
// RestoreWorld leaves this method.
void SaveLoad::RestoreLevel(const LevelSaveable& record)
{
    ResetScene();
    // One instance serves the whole loop, because the squad numbering and the box carrier build up
    // from object to object.
    SquadRestore squad;
    if (record.ots_list) {
        for (const SaveableLevelObject& saved : *record.ots_list) {
            // The try sits inside the loop, so a failure costs one object its remaining steps.
            // Whatever was done before the throw stays, including a copy already placed in the
            // scene.
            try {
                RestoreObject(saved, record, squad);
            } catch (const std::exception& failure) {
                Log::Error("Failed to spawn or register object: " + WithoutBlanks(saved.id.value_or("")) + "\n" +
                           failure.what());
            }
        }
    }
    RestoreWorld(record);
}

// Stage A
void SaveLoad::ResetScene()
{
    SceneManager& world = scenes();
    // The parent of the input object is switched off, not the input object itself. Without a hub,
    // an input or a parent this step is skipped.
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (const GameObject* input = hub != nullptr ? hub->input.Get() : nullptr;
        input != nullptr && input->transform().parent() != nullptr) {
        input->transform().parent()->gameObject().SetActive(false);
    }
    try {
        // This lookup comes first in the block, so when it throws, the fog steps below are skipped
        // and the method carries on with the goggles.
        SceneSettings& scene = RenderSettings::Scene(world);
        scene.ambientLight = RestoredAmbient;
        PlayerFog::Clear();
        scene.fogColor = Colors::black;
        scene.fogStartDistance = RestoredFogStart;
        scene.fogEndDistance = RestoredFogEnd;
    } catch (const MissingServiceError&) {
        // An engine without a renderer has no light or fog to set.
    }
    if (GameObject* goggles = nvGoggles.Get()) {
        goggles->SetActive(false);
    }
    for (GameObject* decal : world.FindGameObjectsWithTag(RoomSpriteTag)) {
        world.Destroy(*decal);
    }
    // The whole game object goes, not just its surface component. Surfaces whose names start with
    // "forest" or "NavMeshParent" are spared, so renaming such an object changes whether it
    // survives a restore.
    for (const NavMeshSurface* surface : world.FindObjectsOfType<NavMeshSurface>(true)) {
        if (!StartsWith(surface->name(), "forest") && !StartsWith(surface->name(), "NavMeshParent")) {
            world.Destroy(surface->gameObject());
        }
    }
}

// Stage B, one saved object
void SaveLoad::RestoreObject(const SaveableLevelObject& saved, const LevelSaveable& record, SquadRestore& squad)
{
    SceneManager& world = scenes();
    const std::string templateName = WithoutBlanks(saved.id.value_or(""));
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* original = registry != nullptr ? registry->GetObject(templateName) : nullptr;
    // Checked before Instantiate, so an unknown id leaves nothing behind in the scene.
    if (original == nullptr) {
        throw std::runtime_error("no template named \"" + templateName + "\" in the registry");
    }
    // The quaternion takes w first, then x, y and z.
    const Quaternion rotation(saved.rotW, saved.rotX, saved.rotY, saved.rotZ);
    GameObject& object = world.Instantiate(*original, {saved.posX, saved.posY, saved.posZ}, rotation);
    object.SetActive(true);
    auto* level = object.GetComponent<LevelObject>();
    // The copy already exists here. A template without a LevelObject therefore stays in the scene,
    // active, but gets no saved state and is not moved under the common parent.
    if (level == nullptr) {
        throw std::runtime_error("the template \"" + templateName + "\" has no LevelObject");
    }
    level->RoomID = saved.RoomID.value_or("");
    level->EventState = saved.EventState;
    level->found = saved.roomEntered;

    // Only a server spawns objects on the network. Without the module, or on a client, the copy
    // stays a local object and the rest of its state is still restored.
    const NetworkModule* network = world.services().Find<NetworkModule>();
    if (auto* networked = object.GetComponent<NetworkObject>();
        networked != nullptr && network != nullptr && network->IsServer()) {
        GameNetwork* game = world.services().Find<GameNetwork>();
        // The player goes through GameNetwork so that it becomes the player object of the host
        // client; everything else, or a player without that service, is spawned as an ordinary
        // object.
        const Status spawned = object.CompareTag(PlayerTag) && game != nullptr
                                   ? game->SpawnAsPlayerObject(object, HostClient)
                                   : networked->Spawn();
        // A failed spawn is only logged, so the object still gets its saved values.
        if (!spawned) {
            Log::Error("Failed to spawn or register object: " + templateName + "\n" + spawned.message());
        }
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->UseKeyCard = 0;
    }
    if (auto* rooms = object.GetComponent<Rooms>()) {
        rooms->Shape = saved.roomShape;
        // The angle is taken from the saved rotation, not from the transform, and lands in 0 to
        // 359.
        rooms->angle = RoomAngle(rotation);
    }
    // The marker already holds its saved RoomID, EventState and found flag here, so an event that
    // reads them sees the saved values. Keep this after those assignments.
    if (saved.EventActivated) {
        level->ActivateEvent();
    }
    if (saved.roomEntered) {
        if (auto* entry = object.GetComponentInChildren<AmbienceRoom>(true)) {
            // The flag is only ever raised here; a room not yet entered keeps the value of its
            // template.
            entry->entered = true;
        }
    }
    // This may throw for a missing component or a missing squad entry, and then the box and parent
    // steps below are skipped for this object.
    RestoreByTag(object, record, squad);
    // The box follows every later object too, so it ends on the last squad member, wherever the entity is listed.
    if (squad.boxPending) {
        try {
            // With the entity listed before members 0 and 1, the box goes to member 0 and then to
            // member 1. With the entity listed last, there is nothing to box until it exists, and
            // by then the carrier is already member 1.
            VYR173AI* vyr173 = world.FindObjectOfType<VYR173AI>();
            NTFAI_improved* carrier = squad.carrier.Get();
            if (vyr173 != nullptr && carrier != nullptr) {
                vyr173->ContBox(*carrier);
            }
        } catch (const std::exception&) {
            // The box stays pending and is tried again after the next object.
        }
    }
    // Looked up anew for each object; when nothing has the tag, the copy stays where Instantiate
    // put it.
    if (GameObject* parent = world.FindWithTag(RestoreParentTag)) {
        object.transform().SetParent(&parent->transform());
    }
}

// Picks the saved values by the object's tag and passes every tag it does not know to
// RestoreRoomMachinery. A component fetched through Below is required, and its absence abandons
// the object partway, with the values written so far kept.
void SaveLoad::RestoreByTag(GameObject& object, const LevelSaveable& record, SquadRestore& squad)
{
    const std::string& tag = object.tag();
    if (tag == PlayerTag) {
        // PlayerBody is optional, unlike the four components fetched through Below further down.
        // The body is held still before its saved values go in.
        if (auto* body = object.GetComponent<PlayerBody>()) {
            body->SetCharacterControllerEnabled(false);
            body->SetMovementEnabled(false);
        }
        auto& health = Below<Health>(object, "Health");
        health.Injuries = record.Injuries;
        health.Bloodloss = record.Bloodloss;
        auto& controller = Below<FirstPersonController>(object, "FirstPersonController");
        controller.m_WalkSpeed = record.walkSpeed;
        controller.m_RunSpeed = record.runSpeed;
        Below<MotionBlur>(object, "MotionBlur").blurAmount = record.blurAmount;
        auto& camera = Below<AnimTest>(object, "AnimTest");
        camera.ChangeRotation(record.addRotAngle);
        // Written after ChangeRotation, so the saved value stands whatever that call does to the
        // field.
        camera.addAngle = record.addAngle;
    } else if (tag == "MTF1") {
        auto& member = Below<NTFAI_improved>(object, "NTFAI_improved");
        // Members are matched to saved entries by their order in the object list: the third MTF1
        // object gets number 2 and reads entry 2. The number is used up even if the checks below
        // fail, so later members still get their own entries.
        const int number = squad.counter++;
        member.number = number;
        // With two saved entries the valid numbers are 0 and 1; number 2 throws before anything is
        // read out of range.
        if (!record.ntf || number >= static_cast<int>(record.ntf->size())) {
            throw std::out_of_range("no saved squad member " + std::to_string(number));
        }
        const NTF_save& saved = (*record.ntf)[static_cast<std::size_t>(number)];
        member.SetEnabled(saved.activated);
        member.vyr173Captured = saved.vyr173Captured;
        member.vyr173Detected = saved.vyr173Detected;
        member.vyr173OnMe = saved.vyr173OnMe;
        if (record.VYR173_captured) {
            // Each member replaces the one before it as carrier, which is why the last one
            // restored ends up with the box.
            squad.carrier = member;
            squad.boxPending = true;
        }
    } else if (tag == "vyr173") {
        // The saved permission is kept on SaveLoad while the entity itself starts with canMove
        // off, whatever the record says. It is stored before Below can throw.
        canMove173 = record.VYR173_canmove;
        Below<VYR173AI>(object, "VYR173AI").canMove = false;
    } else if (tag == "vyr106") {
        auto& vyr106 = Below<VYR106AI>(object, "VYR106AI");
        vyr106.timing = record.VYR106_timing;
        vyr106.towalk = record.VYR106_towalk;
        vyr106.gotoplayer = record.VYR106_gotoplayer;
        vyr106.captured = record.VYR106_captured;
        // Two similarly named record members meet in this branch: VYR106_timing fills timing, and
        // VYR_106_timer fills waitTime.
        vyr106.waitTime = record.VYR_106_timer;
    } else {
        RestoreRoomMachinery(object, record);
    }
}

// A room whose machinery is not in its template yet comes back without it, like the rest of the level: the
// writer left that machinery's members at zero, so there is nothing to give it.
void SaveLoad::RestoreRoomMachinery(GameObject& object, const LevelSaveable& record)
{
    // Each tag stands for one kind of room, and an object with any other tag needs nothing more.
    const std::string& tag = object.tag();
    if (tag == "room106") {
        if (auto* room = object.GetComponentInChildren<VYR106Room>(true)) {
            // The two levers are checked separately, so one missing lever does not keep the other,
            // or cantrun, from being restored.
            if (Lever* magnet = room->magnet.Get()) {
                magnet->SetAngle(record.room106_magnet);
            }
            if (Lever* sound = room->sound.Get()) {
                sound->SetAngle(record.room106_sound);
            }
            room->cantrun = record.room106_cantrun;
        }
    } else if (tag == "room2nuke") {
        if (auto* warheads = object.GetComponentInChildren<room2nuclear>(true)) {
            warheads->ChangeState(record.AWEnabled, record.OWEnabled);
        }
    } else if (tag == "room035") {
        if (auto* gas = object.GetComponentInChildren<room035>(true)) {
            gas->gasTimes = record.vyr035_gasTimes;
            gas->walk = record.vyr035_walk;
            gas->walk2 = record.vyr035_walk2;
        }
    } else if (tag == "room049") {
        if (auto* chamber = object.GetComponentInChildren<room049>(true)) {
            chamber->first = record.vyr049_first;
            chamber->setLevers(record.vyr049_generator, record.vyr049_elevators);
            chamber->vyr049Spawned = record.vyr049_spawned;
        }
    } else if (tag == "room2ccont") {
        // Only one lever is set, the one the child search returns.
        if (auto* lever = object.GetComponentInChildren<Lever>(true)) {
            lever->SetAngle(record.RDC_rotation);
        }
    } else if (tag == "coffin") {
        if (auto* lever = object.GetComponentInChildren<Lever>(true)) {
            // No angle is saved for this lever; its position follows from vyr895video, the same
            // flag that RestoreHub gives to the hub.
            lever->SetAngle(record.vyr895video ? CoffinLeverUp : -CoffinLeverUp);
        }
    }
}

// Stage D
void SaveLoad::RestoreWorld(const LevelSaveable& record)
{
    SceneManager& world = scenes();
    // A forest that already has its pivot is left alone, so it is not generated a second time. The
    // seed is the one RestoreHub stores as GeneratorSeed.
    if (ForestGenerator* forest = world.FindObjectOfType<ForestGenerator>(true);
        forest != nullptr && !forest->forest.Forest_Pivot) {
        forest->Generate(record.mapSeed);
    }
    // The settings service applies "soundVolume" once the doors stand.
    Log::Info("Restore: no audio-volume slider in the settings yet; the listener volume is left to the settings");
    if (GameObject* screen = LoadingScreen.Get()) {
        if (VYRLoading* loading = screen->GetComponent<VYRLoading>()) {
            loading->Load();
        }
    }
    // RestorePlayer gives the announcer its list of spoken lines and RestoreHub sets ntf_spawned;
    // both must come before the LoadSave call below.
    RestorePlayer(record);
    RestoreHub(record);
    // Once the hub knows whether the squad had come, the announcements resume from the lines not yet spoken.
    if (NTFAnnouncment* announcer = scenes().FindObjectOfType<NTFAnnouncment>()) {
        announcer->LoadSave();
    }
    // A saved 2 means normal and 3 means hard; any other number, such as 0 or 1, falls back to
    // easy. The other two flags are not cleared here.
    if (GM* difficulty = world.FindObjectOfType<GM>()) {
        if (record.difficulty == 2) {
            difficulty->normal = true;
        } else if (record.difficulty == 3) {
            difficulty->hard = true;
        } else {
            difficulty->easy = true;
        }
    }
    if (VYR096AI* vyr096 = world.FindObjectOfType<VYR096AI>()) {
        vyr096->ChangeState(record.vyr096_angered, record.vyr096_run);
    }
    for (Elevator* elevator : world.FindObjectsOfType<Elevator>(true)) {
        elevator->SetFloor();
    }
    // Fetched once all objects exist, because a button listed before the player could not have
    // found it during its own restore. Either pointer is null when the level lacks that object,
    // and it is passed on like that.
    GameObject* player = world.FindWithTag(PlayerTag);
    GameObject* vyr173 = world.FindWithTag("vyr173");
    for (testhand* button : world.FindObjectsOfType<testhand>(true)) {
        button->TakeVyr173(vyr173);
        button->TakePlayerBody(player);
    }
    for (Lever* lever : world.FindObjectsOfType<Lever>(true)) {
        lever->TakePlayerBody(player);
    }
}

void SaveLoad::RestorePlayer(const LevelSaveable& record)
{
    SceneManager& world = scenes();
    if (Blink* blink = world.FindObjectOfType<Blink>()) {
        blink->EyeDropsEffectTimer = record.eyedropseffectTimer;
        blink->EyeDropsEffect = record.eyedropseffect;
        blink->EyeDropsMotionBlur = record.eyedropseffectmblur;
    }
    // Used twice below: the limit is set before the items are restored, the player reference and
    // saved maximum after them.
    Stamina* stamina = world.FindObjectOfType<Stamina>();
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    if (stamina != nullptr) {
        // There are three cases: wearing 714 gives 2, being outside "room2pd" without it gives 19,
        // and being inside without it leaves the limit untouched. A missing hub counts as outside.
        // roomName is the hub's current value, since RestoreHub does not write it.
        if (record.wearing714) {
            stamina->maxStamina = StaminaWith714;
        } else if (hub == nullptr || hub->roomName != PocketDimension) {
            stamina->maxStamina = StaminaFull;
        }
    }
    if (NTFAnnouncment* announcer = world.FindObjectOfType<NTFAnnouncment>()) {
        // A record without the list empties it, so no line counts as spoken.
        announcer->runned = record.ntf_announc.value_or(std::vector<bool>{});
    }
    RestoreItems(record);
    GameObject* player = world.FindWithTag(PlayerTag);
    if (stamina != nullptr) {
        stamina->Player = player != nullptr ? player->GetComponent<FirstPersonController>() : nullptr;
        // Comes after the fixed limits above and after Player is set, so the saved maximum is the
        // last one applied here.
        stamina->ChangeMaxStamina(record.maxStamina);
        stamina->SuperMan(record.superman);
    }
    // These single machines are handed the player here, while RestoreWorld does the same for all
    // hand buttons and levers. The pointer may be null.
    if (VYR106AI* vyr106 = world.FindObjectOfType<VYR106AI>()) {
        vyr106->TakePlayerBody(player);
    }
    if (VYR106RoomButton* button = world.FindObjectOfType<VYR106RoomButton>()) {
        button->TakePlayerBody(player);
    }
    if (VYR914key* key = world.FindObjectOfType<VYR914key>()) {
        key->TakePlayerBody(player);
    }
    if (VYR914knob* knob = world.FindObjectOfType<VYR914knob>()) {
        knob->TakePlayerBody(player);
    }
}

void SaveLoad::RestoreItems(const LevelSaveable& record)
{
    SceneManager& world = scenes();
    const Inventory* inventory = Inventory::instance.Get();
    if (inventory != nullptr && record.items) {
        for (const SaveableCellData& saved : *record.items) {
            // Slots are found by their own cell number, not by their position in the list. A saved
            // id without a slot is dropped silently, and if an id is saved twice the later entry
            // wins.
            for (const Handle<CellScript>& slot : inventory->ics) {
                CellScript* cell = slot.Get();
                if (cell == nullptr || cell->cell != saved.id) {
                    continue;
                }
                cell->name = saved.str.value_or("");
                cell->s = saved.s1;
                cell->itInt = saved.it;
                cell->pickSound = saved.pickSound;
                cell->battery = saved.battery;
                cell->used = saved.used;
                // The icon is not in the save; it is looked up from the item template under the
                // restored name, and is empty when there is no such template.
                const ResourcesManager* registry = ResourcesManager::instance.Get();
                const GameObject* found = registry != nullptr ? registry->GetObject(cell->name) : nullptr;
                const ItemScript* item = found != nullptr ? found->GetComponent<ItemScript>() : nullptr;
                cell->img = item != nullptr ? item->spr : std::string();
                // Emptied first so the saved entries replace the old ones instead of adding to
                // them. A missing entry becomes empty text, which keeps the later ones at their
                // positions.
                cell->clipboardItems.clear();
                if (saved.clipboardItems) {
                    for (const std::optional<std::string>& entry : *saved.clipboardItems) {
                        cell->clipboardItems.push_back(entry.value_or(""));
                    }
                }
                if (saved.cupName && !saved.cupName->empty()) {
                    const RoomTemplates* hub = RoomTemplates::instance.Get();
                    // A cup name the hub does not know is logged, and the slot keeps the rest of
                    // its restored values.
                    if (const VYR294CupsType* drink = hub != nullptr ? hub->getCup(*saved.cupName) : nullptr) {
                        cell->SetCup(*drink, saved.cupUsed);
                    } else {
                        Log::Error("Cant spawn: cup " + *saved.cupName + ", cell ID: " + std::to_string(cell->cell));
                    }
                }
                // Last for the slot, once the name, icon, clipboard and cup are all in place.
                cell->UpdateState();
            }
        }
    }
    ItemsStatus* status = ItemsStatus::instance.Get();
    if (status != nullptr) {
        status->s1 = record.s1;
        status->s2 = record.s2;
        status->cellS1 = record.cellS1;
        status->cellS2 = record.cellS2;
        status->old_s1 = record.olds1;
        status->timer427 = record.timer427;
        status->using427 = record.using427;
        status->wearing714 = record.wearing714;
        status->wearingVest = record.wearingVest;
        // A saved amulet in use ticks on.
        if (status->using427) {
            // Must follow the timer427 assignment, so the amulet starts with the saved time
            // already in place.
            status->Start427();
        }
        status->LoadSave();
    }
    // Runs even when there is no inventory or ItemsStatus.
    for (StartItems* start : world.FindObjectsOfType<StartItems>(true)) {
        start->Delete();
    }
}

void SaveLoad::RestoreHub(const LevelSaveable& record)
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    // Without a hub nothing below is applied, and that includes the achievements, although they
    // live in another object.
    if (hub == nullptr) {
        return;
    }
    hub->GeneratorSeed = record.mapSeed;
    hub->originalSeed = record.originalSeed.value_or("");
    hub->lczlockdown = record.lczlockdown;
    hub->itemsRefined = record.refinedItems;
    hub->roomsCount = record.roomsCount;
    hub->roomsFounded = record.roomsFounded;
    hub->ntf_spawned = record.ntf_spawned;
    hub->ntfZone = record.ntfZone;
    hub->console_used = record.Ach_console_used;
    // The saved list replaces the current one as a whole; a record without a list leaves the
    // current achievements alone.
    if (Achievements* granted = Achievements::instance.Get(); granted != nullptr && record.achievements) {
        granted->achievementsAcquired = *record.achievements;
    }
    hub->vyr895video = record.vyr895video;
    hub->AccessCode = record.AccessCode.value_or("");
    hub->MTCode = record.MTCode.value_or("");
    // Has to come after both codes are assigned, or it would work with the old ones.
    hub->SetCodes();
    // Unlike the codes, which turn into empty text when absent, missing states leave the hub's
    // present ones as they are.
    if (record.VYR1025states) {
        hub->VYR1025state = *record.VYR1025states;
    }
    hub->RDCUsed = record.RDCUsed;
    hub->toZone2 = record.firstEnterToHCZ;
}

} // namespace facility
