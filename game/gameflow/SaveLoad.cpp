/*
 * Gathers the running level into one record for saving, and clears the level to make way for a
 * loaded one. Saving walks the scene and its components, copies their values into a LevelSaveable
 * and gives it to the file functions. Loading reads the file completely first, and only then shows
 * the loading screen, clears the level and starts a routine that waits before it calls
 * RestoreLevel. The working lists are members shared by the collecting methods, so CollectRecord
 * must empty them before each run. Failures are logged and returned as false.
 */
#include "game/gameflow/SaveLoad.hpp"

#include <chrono>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR106Room.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/events/room035.hpp"
#include "game/events/room049.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveTimeText.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/TriggerGameObjects.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

// Tags and names compared exactly with scene data. A mismatch raises no error: the objects are
// simply not found, or, for the door name, the door is destroyed with the others.
constexpr std::string_view SquadTag = "MTF1";
constexpr std::string_view RoomSpriteTag = "RoomSprite";
constexpr std::string_view ControlRoomName = "room2ccont";
constexpr std::string_view SurvivingDoorName = "vyr860door";

// Accepts a null root, so callers need no check of their own when the scene has no map root.
// Switched-off objects are searched too.
template <typename T>
T* FirstBelow(const GameObject* root)
{
    return root != nullptr ? root->GetComponentInChildren<T>(true) : nullptr;
}

// Every object of the loaded scene with the tag, switched-off ones included, in hierarchy order.
std::vector<GameObject*> AllWithTag(const SceneManager& scenes, std::string_view tag)
{
    std::vector<GameObject*> tagged;
    for (GameObject* object : scenes.ObjectsInHierarchyOrder()) {
        if (object->CompareTag(tag)) {
            tagged.push_back(object);
        }
    }
    return tagged;
}

// The remote-door-control lever: the first lever below the first saved room that is a control room.
const Lever* ControlRoomLever(const SceneManager& scenes)
{
    for (GameObject* root : scenes.activeScene().GetRootGameObjects()) {
        for (const LevelObject* level : root->GetComponentsInChildren<LevelObject>(true)) {
            const auto* rooms = level->GetComponent<Rooms>();
            if (rooms != nullptr && rooms->roomName == ControlRoomName) {
                // The first matching room ends the search even if it has no lever; the result is
                // then null and the caller leaves the saved rotation alone.
                return level->gameObject().GetComponentInChildren<Lever>(true);
            }
        }
    }
    return nullptr;
}

// The door placement wraps every door it places in a networked root object; that whole object goes with the
// door, so no empty networked object is left behind.
GameObject& PlacedDoorObject(const DoorScript& door)
{
    // The parent is taken only when it is itself a root and carries a NetworkObject. A door inside
    // a room has an ordinary parent, and destroying that would take more than the door.
    Transform* parent = door.transform().parent();
    if (parent != nullptr && parent->parent() == nullptr &&
        parent->gameObject().GetComponent<NetworkObject>() != nullptr) {
        return parent->gameObject();
    }
    return door.gameObject();
}

} // namespace

// The type is built on the first call and shared by later ones, so its address stays the same.
const ComponentType& SaveLoad::StaticType()
{
    static const ComponentType type = ComponentType::Define<SaveLoad>("SaveLoad");
    return type;
}

// The working lists and `fileSteps` are not listed here; the lists are rebuilt by each
// CollectRecord.
void SaveLoad::VisitFields(FieldVisitor& fields)
{
    fields.Field("saveName", saveName);
    fields.Field("LoadingScreen", LoadingScreen);
    fields.Field("nvGoggles", nvGoggles);
    fields.Field("canSave", canSave);
    fields.Field("canMove173", canMove173);
}

// Start allows saving whatever value the field held before.
void SaveLoad::Start() { canSave = true; }

// Empty when no ContentFolders service is registered. Callers must handle that, since saving and
// loading have no other folder to fall back on.
std::optional<std::filesystem::path> SaveLoad::DataFolder()
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        return std::nullopt;
    }
    return folders->persistent;
}

// Saving

bool SaveLoad::Save() { return SaveGame(saveName); }

bool SaveLoad::SaveGame(const std::string& name)
{
    if (!canSave) {
        return false;
    }
    // The record is collected before the folder is looked up, so the working lists are refilled
    // even when the save then fails.
    const LevelSaveable record = CollectRecord();
    const std::string file = WithExtension(name, SaveGameExtension);
    const std::optional<std::filesystem::path> folder = DataFolder();
    if (!folder) {
        Log::Error("Cannot save " + file + ": the game has no data folder");
        return false;
    }
    // The status is tested inside the `if`, so "saved" is logged only after the write has reported
    // success.
    if (const Status written = WriteSaveGame(*folder, file, record, *fileSteps); !written) {
        Log::Error("Cannot save " + file + ": " + written.message());
        return false;
    }
    Log::Info(file + " saved.");
    return true;
}

LevelSaveable SaveLoad::CollectRecord()
{
    // These lists outlive the call. Without the clearing, a second save would append the level to
    // the entries of the first and store each object twice.
    items.clear();
    ots_list.clear();
    ntfsAI.clear();
    // Every root of the scene in order, and every marker below it, so that rooms switched off by the culling
    // are saved too.
    for (GameObject* root : scenes().activeScene().GetRootGameObjects()) {
        for (const LevelObject* level : root->GetComponentsInChildren<LevelObject>(true)) {
            ots_list.push_back(level->GetSaveObject());
        }
    }
    LevelSaveable record;
    // This is the number that CheckSaveGame compares, so a record made here passes its version
    // test.
    record.SaveVersion = SaveVersion;
    record.SaveTime = LocalSaveTime(std::chrono::system_clock::now());
    CollectSources(record);
    CollectSquad(record);
    // CollectItems appends to the member list `items`, so it must run before that list is copied
    // into the record below. CollectSources and CollectSquad write into the record directly.
    CollectItems(record);
    record.ots_list = ots_list;
    record.items = items;
    return record;
}

// Empty slots are skipped without a placeholder: three slots with the middle one empty give two
// saved entries.
void SaveLoad::CollectItems(LevelSaveable& record)
{
    if (const Inventory* inventory = Inventory::instance.Get()) {
        for (const Handle<CellScript>& slot : inventory->ics) {
            if (const CellScript* saved = slot.Get()) {
                items.push_back(saved->GetSaveObject());
            }
        }
    }
    // Without an ItemsStatus these fields keep the record's defaults and the save goes on.
    if (const ItemsStatus* status = ItemsStatus::instance.Get()) {
        record.s1 = status->s1;
        record.s2 = status->s2;
        record.cellS1 = status->cellS1;
        record.cellS2 = status->cellS2;
        record.olds1 = status->old_s1;
        record.timer427 = status->timer427;
        record.using427 = status->using427;
        record.wearing714 = status->wearing714;
        record.wearingVest = status->wearingVest;
    }
}

// Copies single values from the components that own them. Some are found by type in the whole
// scene, some through their `instance` handle, and room scripts by a search below the map root
// that includes switched-off rooms. A source that is absent leaves its fields at the record's
// defaults, so a scene without one of them can still be saved.
void SaveLoad::CollectSources(LevelSaveable& record)
{
    SceneManager& world = scenes();
    const GameObject* mapRoot = DoorNeighbours::MapRoot(world);

    if (const Blink* blink = world.FindObjectOfType<Blink>()) {
        record.eyedropseffectTimer = blink->EyeDropsEffectTimer;
        record.eyedropseffect = blink->EyeDropsEffect;
        record.eyedropseffectmblur = blink->EyeDropsMotionBlur;
    }
    if (const NTFAnnouncment* announcer = world.FindObjectOfType<NTFAnnouncment>()) {
        record.ntf_announc = announcer->runned;
    }
    if (const VYR173AI* vyr173 = world.FindObjectOfType<VYR173AI>()) {
        record.VYR173_canmove = vyr173->canMove;
        if (vyr173->captured) {
            // The carrier's number is stored only while VYR-173 is captured. If the carrier no
            // longer exists, the capture is still saved but the number keeps its default.
            if (const NTFAI_improved* carrier = vyr173->ntf.Get()) {
                record.vyr173ntf = carrier->number;
            }
            record.VYR173_captured = true;
        }
    }
    if (const VYR106AI* vyr106 = world.FindObjectOfType<VYR106AI>()) {
        record.VYR106_gotoplayer = vyr106->gotoplayer;
        record.VYR106_timing = vyr106->timing;
        record.VYR106_towalk = vyr106->towalk;
        record.VYR106_captured = vyr106->captured;
        record.VYR_106_timer = vyr106->waitTime;
    }
    if (const VYR106Room* room106 = FirstBelow<VYR106Room>(mapRoot)) {
        // The two levers are checked separately, so a room lacking one still saves the other.
        if (const Lever* magnet = room106->magnet.Get()) {
            record.room106_magnet = magnet->rotationX;
        }
        if (const Lever* sound = room106->sound.Get()) {
            record.room106_sound = sound->rotationX;
        }
        record.room106_cantrun = room106->cantrun;
    }
    if (const room2nuclear* warheads = FirstBelow<room2nuclear>(mapRoot)) {
        record.AWEnabled = warheads->AWEnabled;
        record.OWEnabled = warheads->OWEnabled;
    }
    if (const Lever* lever = ControlRoomLever(world)) {
        record.RDC_rotation = lever->rotationX;
    }
    // Several names differ between the hub and the record: `itemsRefined` goes to `refinedItems`,
    // `toZone2` to `firstEnterToHCZ` and `VYR1025state` to `VYR1025states`. Keep these pairs
    // together when renaming either side.
    if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
        record.mapSeed = hub->GeneratorSeed;
        record.originalSeed = hub->originalSeed;
        record.lczlockdown = hub->lczlockdown;
        record.refinedItems = hub->itemsRefined;
        record.roomsCount = hub->roomsCount;
        record.roomsFounded = hub->roomsFounded;
        record.ntf_spawned = hub->ntf_spawned;
        record.ntfZone = hub->ntfZone;
        record.Ach_console_used = hub->console_used;
        record.vyr895video = hub->vyr895video;
        record.AccessCode = hub->AccessCode;
        record.MTCode = hub->MTCode;
        record.VYR1025states = hub->VYR1025state;
        record.RDCUsed = hub->RDCUsed;
        record.firstEnterToHCZ = hub->toZone2;
    }
    if (const Achievements* granted = Achievements::instance.Get()) {
        record.achievements = granted->achievementsAcquired;
    }
    if (const GM* difficulty = world.FindObjectOfType<GM>()) {
        // Folds three flags into one number, with the first set flag winning: easy gives 1, normal
        // 2, hard 3, and none 0. If easy and hard were both set, the result would be 1.
        record.difficulty = difficulty->easy ? 1 : difficulty->normal ? 2 : difficulty->hard ? 3 : 0;
    }
    if (const Health* health = Health::instance.Get()) {
        record.Injuries = health->Injuries;
        record.Bloodloss = health->Bloodloss;
    }
    if (const FirstPersonController* controller = world.FindObjectOfType<FirstPersonController>()) {
        record.walkSpeed = controller->m_WalkSpeed;
        record.runSpeed = controller->m_RunSpeed;
    }
    if (const Stamina* stamina = world.FindObjectOfType<Stamina>()) {
        record.maxStamina = stamina->maxStamina;
        record.superman = stamina->superman;
    }
    if (const AnimTest* camera = AnimTest::instance.Get()) {
        record.addAngle = camera->addAngle;
        record.addRotAngle = camera->addRotAngle;
    }
    if (const room035* gas = FirstBelow<room035>(mapRoot)) {
        record.vyr035_walk = gas->walk;
        record.vyr035_walk2 = gas->walk2;
        record.vyr035_gasTimes = gas->gasTimes;
    }
    if (const room049* chamber = FirstBelow<room049>(mapRoot)) {
        record.vyr049_first = chamber->first;
        record.vyr049_generator = chamber->generatorsEnabled;
        record.vyr049_elevators = chamber->elevatorsPowerEnabled;
        record.vyr049_spawned = chamber->vyr049Spawned;
    }
    if (const VYR096AI* vyr096 = world.FindObjectOfType<VYR096AI>()) {
        record.vyr096_angered = vyr096->angeredBool;
        record.vyr096_run = vyr096->runBool;
    }
    if (const MotionBlur* blur = world.FindObjectOfType<MotionBlur>()) {
        record.blurAmount = blur->blurAmount;
    }
}

// No squad in the scene leaves `ntf` null; members switched off are not saved.
void SaveLoad::CollectSquad(LevelSaveable& record)
{
    // The search includes switched-off members, so a squad that is wholly switched off is not
    // taken for a missing one. It leaves an empty list in `ntf`, not null.
    const std::vector<GameObject*> squad = AllWithTag(scenes(), SquadTag);
    if (squad.empty()) {
        return;
    }
    for (const GameObject* member : squad) {
        if (!member->activeInHierarchy()) {
            continue;
        }
        const auto* ai = member->GetComponent<NTFAI_improved>();
        // A tagged member without the AI component still adds an entry with default values, so the
        // list has one entry for each active member.
        NTF_save saved;
        if (ai != nullptr) {
            saved.activated = ai->isActiveAndEnabled();
            saved.vyr173Captured = ai->vyr173Captured;
            saved.vyr173Detected = ai->vyr173Detected;
            saved.vyr173OnMe = ai->vyr173OnMe;
        }
        ntfsAI.push_back(saved);
    }
    record.ntf = ntfsAI;
}

// Restoring

bool SaveLoad::Load() { return LoadGame(saveName); }

// Nothing in the scene changes until the file has been read and decoded, so a false result leaves
// the running level as it was.
bool SaveLoad::LoadGame(const std::string& name)
{
    const std::string file = WithExtension(name, SaveGameExtension);
    const std::optional<std::filesystem::path> folder = DataFolder();
    if (!folder) {
        Log::Error("Cannot load " + file + ": the game has no data folder");
        return false;
    }
    // The version is not compared here. A caller that wants only current files has to ask
    // CheckSaveGame first.
    Result<LevelSaveable> record = ReadSaveGame(*folder, file);
    if (!record) {
        Log::Error("Cannot load " + file + ": " + record.error());
        return false;
    }
    // The screen goes up before the clearing, and loading continues without it when the handle is
    // empty.
    if (GameObject* screen = LoadingScreen.Get()) {
        screen->SetActive(true);
        if (VYRLoading* loading = screen->GetComponent<VYRLoading>()) {
            loading->UpdateProgress(-loading->loadingProgress);
        }
    }
    LoadLevel(*record);
    // Set only after a successful read, so a failed load keeps the former name. Later calls of
    // Save write to this file.
    saveName = file;
    return true;
}

void SaveLoad::LoadLevel(const LevelSaveable& record)
{
    // The clearing runs now and the rebuilding later, so the level stays empty during the wait.
    ClearLevel();
    StartCoroutine(Co_WaitForSeconds(RestoreWait, record));
}

// The record is taken by value on purpose: the coroutine keeps its own copy across the wait.
// LoadGame's record is a local that is gone by then, and a reference to it would dangle.
Routine SaveLoad::Co_WaitForSeconds(float seconds, LevelSaveable record)
{
    co_await WaitSeconds(seconds);
    RestoreLevel(record);
}

// Works without a map root too: the steps below it are skipped, and the searches of the whole
// scene still run.
void SaveLoad::ClearLevel()
{
    SceneManager& world = scenes();
    GameObject* mapRoot = DoorNeighbours::MapRoot(world);
    if (mapRoot != nullptr) {
        // Only the Rooms components are destroyed here, not their objects; objects that carry a
        // LevelObject follow further down.
        for (Component* doomed : mapRoot->GetComponentsInChildren<Rooms>(true)) {
            world.Destroy(*doomed);
        }
    }
    for (GameObject* decal : world.FindGameObjectsWithTag(RoomSpriteTag)) {
        world.Destroy(*decal);
    }
    if (mapRoot != nullptr) {
        // The objects that triggers refer to are switched off while the triggers can still be
        // reached; the next loop destroys level objects, which may hold triggers. Such an object
        // need not lie below a level object, so it is hidden here by itself.
        for (const TriggerGameObjects* trigger : mapRoot->GetComponentsInChildren<TriggerGameObjects>(true)) {
            if (GameObject* shown = trigger->gObject.Get()) {
                shown->SetActive(false);
            }
        }
        for (const LevelObject* level : mapRoot->GetComponentsInChildren<LevelObject>(true)) {
            world.Destroy(level->gameObject());
        }
    }
    // The search below the map root covers switched-off level objects there. This one covers the
    // whole scene, and so reaches level objects placed outside the map root.
    for (const LevelObject* level : world.FindObjectsOfType<LevelObject>()) {
        world.Destroy(level->gameObject());
    }
    // Switched-off doors are included, otherwise they would remain beside the rebuilt ones. The
    // name test looks at the door's own object, not at its networked wrapper.
    for (const DoorScript* door : world.FindObjectsOfType<DoorScript>(true)) {
        if (door->name() != SurvivingDoorName) {
            world.Destroy(PlacedDoorObject(*door));
        }
    }
    // The hub itself stays; only its start object and the parent of its input object are switched
    // off. An input object without a parent is left as it is.
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        if (GameObject* start = hub->StartGame.Get()) {
            start->SetActive(false);
        }
        if (const GameObject* input = hub->input.Get(); input != nullptr && input->transform().parent() != nullptr) {
            input->transform().parent()->gameObject().SetActive(false);
        }
    }
}

} // namespace facility
