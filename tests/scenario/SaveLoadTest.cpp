// Saving and restoring a game on the built-in content: the writer and the restore on the game scene
// "GRID_Generation" opened without a hand-over record (the hub, the template registry, the saved-game service,
// the map root and the loading screen, and no level), then whole games from a seed saved, restored and saved
// again.
#include "game/gameflow/SaveLoad.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveGameJson.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/Stamina.hpp"
#include "tests/scenario/GameSceneFixture.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

// A rename that fails, so the new file never replaces the old one.
class FailingRename final : public FileSteps {
public:
    // Touches neither path and returns an error, so the caller sees a failed last step while both
    // files stay as they were.
    Status Rename(const std::filesystem::path& /*from*/, const std::filesystem::path& /*to*/) override
    {
        return Status::Error("the disk is full");
    }
};

// Base for the tests of the writer and the restore, and for the whole-game fixture further down.
// The tests here get their scene from OpenGameScene and use saves, loading and mapRoot from the
// base fixture; the derived fixture looks saves and loading up in the running game instead.
class SaveLoad_Game : public test::GameSceneFixture {
protected:
    // An empty name gives the saves directory itself, which is how the tests that put files there
    // by hand create it first.
    [[nodiscard]] std::filesystem::path SaveFile(const std::string& file) const { return data.path() / "saves" / file; }

    [[nodiscard]] LevelSaveable Read(const std::string& file) const
    {
        // An ASSERT cannot stand in a function that returns a value, so an unreadable file is
        // recorded as a failure and the caller goes on with an empty record.
        Result<LevelSaveable> record = ReadLevelFile(SaveFile(file));
        EXPECT_TRUE(record.ok()) << file << ": " << record.error();
        return record.ok() ? *record : LevelSaveable{};
    }

    [[nodiscard]] std::vector<std::string> SavedIds(const LevelSaveable& record) const
    {
        std::vector<std::string> ids;
        // A record without a list gives no ids, the same as an empty list; an object without an id
        // still counts, as "<null>".
        for (const SaveableLevelObject& saved : record.ots_list.value_or(std::vector<SaveableLevelObject>{})) {
            ids.push_back(saved.id.value_or("<null>"));
        }
        return ids;
    }

    // Switched-off objects count unless the caller says otherwise, since culling may have turned
    // rooms off. The size is cast to int so that it compares with plain literals.
    template <typename T>
    [[nodiscard]] int Count(bool includeInactive = true)
    {
        return static_cast<int>(scenes().FindObjectsOfType<T>(includeInactive).size());
    }

    // The restore's wait and its stages, and the frame after them in which the new objects start.
    void RestoreAndSettle()
    {
        RunFor(SaveLoad::RestoreWait + 0.1);
        app->Step();
    }

    [[nodiscard]] bool Logged(LogLevel level, std::string_view start)
    {
        // The lines are kept in a local so that begin and end belong to the same vector. Only the
        // start of a line is compared, because some messages end in a reason that the tests do not
        // fix.
        const std::vector<LogLine> lines = log.sink().Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& line) { return line.level == level && line.text.starts_with(start); });
    }

    // A fresh capture for each test, as the test framework builds a new fixture every time. Within
    // one test it gathers lines from the start, so a test that saves twice may have to clear it.
    ScopedLogCapture log;
};

// The writer

TEST_F(SaveLoad_Game, SavingWhileNotAllowedWritesNothingAndKeepsTheOldFile)
{
    OpenGameScene();
    Place("room2", {0.0F, 0.0F, 0.0F});
    app->Step();
    ASSERT_TRUE(saves->SaveGame("kept"));
    std::ifstream before(SaveFile("kept.sav"), std::ios::binary);
    // The file is read raw, in binary mode, so that the comparison covers every byte. The extra
    // parentheses around the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string old((std::istreambuf_iterator<char>(before)), {});

    // A second room makes the level differ from the file; without it a forbidden write could go
    // unnoticed.
    Place("room2c", {20.5F, 0.0F, 0.0F});
    app->Step();
    saves->canSave = false;
    EXPECT_FALSE(saves->SaveGame("kept"));
    // Both ways to break the rule are tried: replacing a file that exists, and creating one that
    // does not.
    EXPECT_FALSE(saves->SaveGame("never"));

    std::ifstream after(SaveFile("kept.sav"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), old);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("never.sav")));
}

TEST_F(SaveLoad_Game, TheFileGetsTheSavedGameExtensionOnceAndTheLogNamesIt)
{
    OpenGameScene();
    struct Case {
        const char* name;
        const char* file;
    };
    // The third name already has a dot, but not the saved-game extension: t.MT must become
    // t.MT.sav, so a check for just any extension would be wrong.
    const Case cases[] = {{"a", "a.sav"}, {"b.sav", "b.sav"}, {"t.MT", "t.MT.sav"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(saves->SaveGame(c.name)) << c.name;
        EXPECT_TRUE(std::filesystem::exists(SaveFile(c.file))) << c.name;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Info, std::string(c.file) + " saved.")) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(SaveFile("b.sav.sav")));
}

TEST_F(SaveLoad_Game, ASecondSaveHoldsOnlyTheObjectsStandingThen)
{
    OpenGameScene();
    GameObject& first = Place("room2", {0.0F, 0.0F, 0.0F});
    app->Step();
    ASSERT_TRUE(saves->SaveGame("twice"));
    EXPECT_EQ(SavedIds(Read("twice.sav")), std::vector<std::string>{"room2"});

    // The room is gone from the level by the time of the second save, as a frame passes between
    // them; the second record must neither keep it from the first nor append to the old list.
    scenes().Destroy(first);
    Place("room2c", {20.5F, 0.0F, 0.0F}, 90.0F);
    app->Step();
    ASSERT_TRUE(saves->SaveGame("twice"));
    const LevelSaveable second = Read("twice.sav");
    ASSERT_EQ(SavedIds(second), std::vector<std::string>{"room2c"});
    const SaveableLevelObject& room = second.ots_list->front();
    // The number fits x, y and z as whole numbers written one after the other: 20.5, 0 and 0 give
    // 20, 0 and 0, hence 2000.
    EXPECT_EQ(room.RoomID, "room2c_2000");
    EXPECT_EQ(room.roomShape, 3);
    EXPECT_EQ(second.SaveVersion, 8);
    EXPECT_TRUE(second.SaveTime.has_value());
}

TEST_F(SaveLoad_Game, TheSquadIsSavedOnlyWhenPresentAndOnlyItsActiveMembers)
{
    struct Case {
        const char* name;
        int members;  // placed "mtf2" members
        int inactive; // of them, switched off
        bool boxed;   // the VYR-173 entity is boxed on the last member
        int saved;    // entries of `ntf`, -1 for null
    };
    // The switched-off members are the first ones placed. In the third case that is member 0, the
    // only one whose AI runs, so 3 - 1 = 2 entries remain and the first of them is not activated.
    const Case cases[] = {
        {"no squad", 0, 0, false, -1},
        {"a squad and a free entity", 3, 0, false, 3},
        {"a squad with a member switched off", 3, 1, false, 2},
        {"a squad carrying the entity", 3, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the scene again in each round gives the case a level without the squad and the
        // entity of the one before.
        OpenGameScene();
        auto& vyr173 = *Place("173", {0.0F, 0.0F, 30.0F}).GetComponent<VYR173AI>();
        std::vector<NTFAI_improved*> squad;
        for (int i = 0; i < c.members; ++i) {
            GameObject& member = Place("mtf2", {static_cast<float>(i), 0.0F, 10.0F});
            squad.push_back(member.GetComponent<NTFAI_improved>());
            squad.back()->number = i;
            squad.back()->SetEnabled(i == 0);
            if (i < c.inactive) {
                member.SetActive(false);
            }
        }
        app->Step();
        if (c.boxed) {
            // The box goes on the last member, after the frame in which the squad and the entity
            // start.
            vyr173.ContBox(*squad.back());
        }
        ASSERT_TRUE(saves->SaveGame("squad"));
        const LevelSaveable record = Read("squad.sav");
        EXPECT_EQ(record.VYR173_captured, c.boxed);
        // vyr173ntf is the number of the carrying member: with three members the last is 3 - 1 =
        // 2. Without a box it is 0, which is also the first member's number, so only
        // VYR173_captured tells the two apart.
        EXPECT_EQ(record.vyr173ntf, c.boxed ? c.members - 1 : 0);
        // No squad means a null list, not an empty one, and there is nothing further to check for
        // that case.
        if (c.saved < 0) {
            EXPECT_FALSE(record.ntf.has_value());
            continue;
        }
        ASSERT_TRUE(record.ntf.has_value());
        ASSERT_EQ(static_cast<int>(record.ntf->size()), c.saved);
        // The first member is the only one whose AI runs; a switched-off first member is not saved.
        EXPECT_EQ((*record.ntf)[0].activated, c.inactive == 0);
    }
}

TEST_F(SaveLoad_Game, ARoomSwitchedOffByCullingIsSavedLikeAnActiveOne)
{
    OpenGameScene();
    GameObject& room = Place("room2", {41.0F, 0.0F, 20.5F});
    app->Step();
    // The state is set while the room is active and the room is switched off afterwards, so the
    // save has to read it from an inactive object.
    room.GetComponent<LevelObject>()->EventState = 4;
    room.SetActive(false);
    ASSERT_TRUE(saves->SaveGame("culled"));
    const LevelSaveable record = Read("culled.sav");
    ASSERT_EQ(SavedIds(record), std::vector<std::string>{"room2"});
    const SaveableLevelObject& saved = record.ots_list->front();
    EXPECT_EQ(saved.EventState, 4);
    // x and z differ on purpose, so swapped axes would show. The id follows from the same
    // position: 41, 0 and 20.5 give 41, 0 and 20.
    EXPECT_FLOAT_EQ(saved.posX, 41.0F);
    EXPECT_FLOAT_EQ(saved.posZ, 20.5F);
    EXPECT_EQ(saved.RoomID, "room2_41020");
}

TEST_F(SaveLoad_Game, ALevelWithoutEntitiesOrPlayerLeavesTheirMembersAtZero)
{
    OpenGameScene();
    ASSERT_TRUE(saves->SaveGame("empty"));
    LevelSaveable record = Read("empty.sav");
    const RoomTemplates& hub = *RoomTemplates::instance;
    EXPECT_EQ(record.lczlockdown, hub.lczlockdown); // the hub is there and copied
    EXPECT_EQ(record.ntfZone, hub.ntfZone);
    // Everything the missing player, entities and rooms would give stays at its zero value.
    LevelSaveable zero;
    // The copied members are those the scene supplies without a player, entities or rooms. A new
    // member of the record that the scene fills has to be copied here as well, or the comparison
    // below fails; one left out of this list is thereby required to be at its default.
    zero.SaveVersion = record.SaveVersion;
    zero.SaveTime = record.SaveTime;
    zero.difficulty = record.difficulty;
    zero.Ach_console_used = record.Ach_console_used;
    zero.achievements = record.achievements; // the scene's achievements service is there, with nothing granted
    zero.ots_list = record.ots_list;
    zero.items = record.items;
    zero.ntf_announc = record.ntf_announc;
    zero.VYR1025states = record.VYR1025states;
    zero.AccessCode = record.AccessCode;
    zero.MTCode = record.MTCode;
    zero.originalSeed = record.originalSeed;
    zero.mapSeed = record.mapSeed;
    zero.lczlockdown = record.lczlockdown;
    zero.vyr895video = record.vyr895video;
    zero.ntfZone = record.ntfZone;
    zero.roomsCount = record.roomsCount;
    zero.roomsFounded = record.roomsFounded;
    zero.refinedItems = record.refinedItems;
    zero.ntf_spawned = record.ntf_spawned;
    zero.RDCUsed = record.RDCUsed;
    zero.firstEnterToHCZ = record.firstEnterToHCZ;
    zero.wearingVest = 1; // the HUD's worn-equipment state is part of the scene: no armour
    // Comparing the written text covers every member of the format at once, including those added
    // later.
    EXPECT_EQ(SaveGameToJson(record), SaveGameToJson(zero));
    // The lists are present but empty, which the file tells apart from null.
    EXPECT_TRUE(record.ots_list->empty());
    ASSERT_TRUE(record.achievements.has_value());
    EXPECT_TRUE(record.achievements->empty());
}

TEST_F(SaveLoad_Game, AFailedWriteKeepsThePreviousFileAndReportsFalse)
{
    OpenGameScene();
    Place("room2", {0.0F, 0.0F, 0.0F});
    app->Step();
    // The first save runs with the real file steps, because there must be an older file for the
    // failed one to spare.
    ASSERT_TRUE(saves->SaveGame("safe"));
    // With a second room in the level, a file that was replaced after all would list two ids at
    // the end of the test.
    Place("room2c", {20.5F, 0.0F, 0.0F});
    app->Step();
    FailingRename failing;
    saves->UseFileSteps(failing);
    // The first save has already logged "safe.sav saved."; unless it is cleared, the check that
    // the failed save does not claim success would find that line.
    log.sink().Clear();
    EXPECT_FALSE(saves->SaveGame("safe"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Cannot save safe.sav: "));
    EXPECT_FALSE(log.sink().Contains(LogLevel::Info, "safe.sav saved."));
    EXPECT_EQ(SavedIds(Read("safe.sav")), std::vector<std::string>{"room2"});
}

// The restore

// Restored objects go below the one object tagged "Objects"; the door placement and the culling look only below
// the map root, so it must lie there, or a restored game has no doors and no culling.
TEST_F(SaveLoad_Game, TheGameSceneHasOneParentForRestoredObjectsBelowTheMapRoot)
{
    OpenGameScene();
    const std::vector<GameObject*> parents = scenes().FindGameObjectsWithTag("Objects");
    // An ASSERT, since front on an empty list is undefined, and more than one tagged object would
    // leave the choice of parent open.
    ASSERT_EQ(parents.size(), 1U);
    EXPECT_EQ(parents.front()->transform().parent(), &mapRoot->transform());
}

TEST_F(SaveLoad_Game, TheClearingRemovesEverySaveableObjectAndEveryDoorButTheForestsOwn)
{
    OpenGameScene();
    Place("room2", {0.0F, 0.0F, 0.0F});
    Place("173", {0.0F, 0.0F, 5.0F});
    Place("Door1", {10.0F, 0.0F, 0.0F});
    GameObject& forestDoor = Place("ForestDoor", {30.0F, 0.0F, 0.0F});
    app->Step();
    // Two LevelObjects are the room and the entity, two DoorScripts are the placed door and the
    // forest's. The doors are not among the LevelObjects, so the clearing has to find them
    // separately.
    ASSERT_EQ(Count<LevelObject>(), 2);
    ASSERT_EQ(Count<DoorScript>(), 2);

    // The empty record has nothing to bring back, so what stands after the next frame is what the
    // clearing left.
    saves->LoadLevel(LevelSaveable{});
    app->Step();
    EXPECT_EQ(Count<LevelObject>(), 0);
    EXPECT_EQ(Count<Rooms>(), 0);
    const std::vector<DoorScript*> doors = scenes().FindObjectsOfType<DoorScript>(true);
    ASSERT_EQ(doors.size(), 1U);
    EXPECT_EQ(doors.front()->name(), "vyr860door");
    // The surviving door sits below the object that was placed, so the root is compared as well as
    // the name: it has to be the same door, not a new one.
    EXPECT_EQ(&doors.front()->transform().root(), &forestDoor.transform());
    // The placed door went with the networked object that held it.
    EXPECT_EQ(scenes().Find("Door1(Clone)"), nullptr);
}

TEST_F(SaveLoad_Game, EverySavedObjectComesBackFromItsTemplateAndAMissingOneIsLoggedAndSkipped)
{
    OpenGameScene();
    LevelSaveable record;
    // Builds a record entry with values unlike the defaults, so that each one checked later must
    // have come from the record. The yaw goes through a quaternion, as the format stores
    // rotations.
    const auto saved = [](const char* id, float x, float yaw) {
        SaveableLevelObject object;
        object.id = id;
        object.posX = x;
        const Quaternion turn = Euler(0.0F, yaw, 0.0F);
        object.rotX = turn.x;
        object.rotY = turn.y;
        object.rotZ = turn.z;
        object.rotW = turn.w;
        object.RoomID = std::string(id) + "_kept";
        object.EventState = 2;
        object.roomEntered = true;
        object.roomShape = 2;
        return object;
    };
    // The entry without a template comes first, so the rooms after it show that the restore goes
    // on past a failure. Both "no such thing" and "room 2" contain spaces, which are dropped
    // before the template is looked up: the second one finds room2.
    record.ots_list = std::vector<SaveableLevelObject>{saved("no such thing", 0.0F, 0.0F),
                                                       saved("room 2", 20.5F, 269.99F), saved("room2c", 41.0F, 0.0F)};
    saves->LoadLevel(record);
    RestoreAndSettle();

    EXPECT_TRUE(Logged(LogLevel::Error, "Failed to spawn or register object: nosuchthing\n"));
    const std::vector<Rooms*> rooms = scenes().FindObjectsOfType<Rooms>(true);
    ASSERT_EQ(rooms.size(), 2U);
    const GameObject* parent = scenes().FindWithTag("Objects");
    for (const Rooms* room : rooms) {
        SCOPED_TRACE(room->name());
        const auto* level = room->GetComponent<LevelObject>();
        EXPECT_EQ(level->ObjectID, room->name());
        // Only the lookup name loses its space. RoomID is an identity of its own and comes back
        // letter for letter, as "room 2_kept".
        EXPECT_EQ(level->RoomID, level->ObjectID == "room2" ? "room 2_kept" : "room2c_kept");
        EXPECT_EQ(level->EventState, 2);
        // roomEntered in the record is found on the object.
        EXPECT_TRUE(level->found);
        EXPECT_EQ(room->Shape, 2);
        EXPECT_EQ(&room->transform().parent()->gameObject(), parent);
    }
    EXPECT_EQ(rooms[0]->angle, 270); // rounded, not cut to 269
    EXPECT_EQ(rooms[1]->angle, 0);
}

// A file of the reference writer: its rooms come back where they stood with their identities, and its objects
// that have no template here (a room this content lacks, a nameless one) are logged one by one; its two radios
// come back as the radio item.
TEST_F(SaveLoad_Game, AReferenceSavedGameRestoresWhatThisContentHas)
{
    OpenGameScene();
    // copy_file does not create directories, so the saves directory has to exist before the
    // fixture is copied into it.
    std::filesystem::create_directories(SaveFile(""));
    std::filesystem::copy_file(test::SourcePath("tests/fixtures/saves/reference-sample.sav"),
                               SaveFile("reference-sample.sav"));
    ASSERT_TRUE(saves->LoadGame("reference-sample"));
    RestoreAndSettle();

    const std::vector<Rooms*> rooms = scenes().FindObjectsOfType<Rooms>(true);
    ASSERT_EQ(rooms.size(), 1U);
    // The room keeps the identity that was written in the file: 41020 is again x 41, y 0 and z
    // 20.5 as whole numbers.
    EXPECT_EQ(rooms[0]->GetComponent<LevelObject>()->RoomID, "room2storage_41020");
    EXPECT_FLOAT_EQ(rooms[0]->transform().position().z, 20.5F);
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed to spawn or register object: room3tunnel\n"));
    // The saved radio comes back as a world item now that the content has its template.
    const std::vector<ItemScript*> items = scenes().FindObjectsOfType<ItemScript>(true);
    EXPECT_TRUE(
        std::any_of(items.begin(), items.end(), [](const ItemScript* item) { return item->prefab == "radio"; }));
    // The nameless object leaves nothing between the colon and the line's end, so this prefix
    // matches its message alone.
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed to spawn or register object: \n"));
    EXPECT_TRUE(scenes().FindObjectOfType<GM>()->normal);
}

TEST_F(SaveLoad_Game, TheSquadIsNumberedInLoadOrderAndTheBoxEndsOnTheLastMember)
{
    // The entity and the squad come back in the order of the record, and the entity can be bound
    // to its carrier only when both stand. Both orders are run because each leaves a different
    // side waiting for the other.
    for (const bool entityLast : {false, true}) {
        SCOPED_TRACE(entityLast ? "VYR-173 after the squad" : "VYR-173 before the squad");
        OpenGameScene();
        LevelSaveable record;
        record.VYR173_captured = true;
        // The entries differ so that a value handed to the wrong member shows: the first has its
        // AI on and the entity detected, the second is all defaults, the third carries the box.
        record.ntf = std::vector<NTF_save>{{true, false, true, false, false}, {}, {false, false, false, true, true}};
        std::vector<SaveableLevelObject> objects(3);
        for (SaveableLevelObject& member : objects) {
            member.id = "mtf2";
            // With the other three parts at zero this is the rotation that turns nothing; four
            // zeros would be no rotation at all.
            member.rotW = 1.0F;
        }
        SaveableLevelObject entity;
        entity.id = "173";
        entity.rotW = 1.0F;
        objects.insert(entityLast ? objects.end() : objects.begin(), entity);
        record.ots_list = objects;
        saves->LoadLevel(record);
        RestoreAndSettle();

        const std::vector<NTFAI_improved*> squad = scenes().FindObjectsOfType<NTFAI_improved>(true);
        ASSERT_EQ(squad.size(), 3U);
        for (int i = 0; i < 3; ++i) {
            // Numbers run from 0 in the order of the record, counting squad members only, so an
            // entity loaded ahead of them does not shift them.
            EXPECT_EQ(squad[i]->number, i);
        }
        EXPECT_TRUE(squad[0]->enabled());
        EXPECT_TRUE(squad[0]->vyr173Detected);
        EXPECT_FALSE(squad[1]->enabled());
        EXPECT_TRUE(squad[2]->vyr173OnMe);
        EXPECT_TRUE(squad[2]->vyr173Captured);
        const auto* vyr173 = scenes().FindObjectOfType<VYR173AI>();
        ASSERT_NE(vyr173, nullptr);
        EXPECT_TRUE(vyr173->captured);
        // The link has to hold from both sides: the member's own flags above, and here the
        // entity's handle to that member.
        EXPECT_EQ(vyr173->ntf.Get(), squad[2]);
    }
}

TEST_F(SaveLoad_Game, ThePlayerTheHubAndTheDifficultyTakeTheirSavedValues)
{
    struct Case {
        const char* name;
        int difficulty;
        bool wearing714;
        bool easy, normal, hard; // the flags after the restore, from a game scene whose GM starts on Euclid
    };
    // In all four cases normal stays on as it started; a restore of 1 adds easy and one of 3 adds
    // hard. A record with difficulty 0 ends like one with 1. The worn item is on in two cases, so
    // the saved stamina maximum is tested with and without it.
    const Case cases[] = {
        {"Safe", 1, false, true, true, false},
        {"Euclid", 2, true, false, true, false},
        {"Keter", 3, false, false, true, true},
        {"none", 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGameScene();
        GM& difficulty = *scenes().FindObjectOfType<GM>();
        // The flags are set to the same start in each round, so that no case depends on what the
        // one before left.
        difficulty.easy = false;
        difficulty.normal = true;
        difficulty.hard = false;
        LevelSaveable record;
        SaveableLevelObject body;
        // The player is an ordinary entry in the list of saved objects; without it the restore
        // would have no body to give the values below to.
        body.id = "FPSController";
        body.posX = 3.0F;
        body.rotW = 1.0F;
        record.ots_list = std::vector<SaveableLevelObject>{body};
        record.difficulty = c.difficulty;
        record.wearing714 = c.wearing714;
        record.maxStamina = 7; // the saved maximum wins over the one the worn items give
        record.Injuries = 1.5F;
        record.Bloodloss = 30.0F;
        record.walkSpeed = 2.0F;
        record.runSpeed = 5.0F;
        record.blurAmount = 0.4F;
        record.addRotAngle = 4.0F;
        record.addAngle = 6.0F;
        record.eyedropseffect = 0.5F;
        record.mapSeed = 77;
        record.originalSeed = "seventy-seven";
        record.AccessCode = "1234";
        record.lczlockdown = false;
        saves->LoadLevel(record);
        RestoreAndSettle();

        EXPECT_EQ(difficulty.easy, c.easy);
        EXPECT_EQ(difficulty.normal, c.normal);
        EXPECT_EQ(difficulty.hard, c.hard);
        // Read after the restore, because the player is one of the objects the restore creates.
        const Health* health = Health::instance.Get();
        ASSERT_NE(health, nullptr);
        EXPECT_FLOAT_EQ(health->transform().position().x, 3.0F);
        EXPECT_FLOAT_EQ(health->Injuries, 1.5F);
        EXPECT_FLOAT_EQ(health->Bloodloss, 30.0F);
        const auto* controller = health->GetComponent<FirstPersonController>();
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 2.0F);
        EXPECT_FLOAT_EQ(controller->m_RunSpeed, 5.0F);
        // The run ends after the restore's stages but ahead of the door placement's hand-over, so
        // the player has to be still held here. The whole-game test below checks the other half.
        EXPECT_FALSE(controller->enabled()) << "the door placement switches the player on again";
        EXPECT_FLOAT_EQ(health->gameObject().GetComponentInChildren<MotionBlur>(true)->blurAmount, 0.4F);
        const auto* camera = health->gameObject().GetComponentInChildren<AnimTest>(true);
        EXPECT_FLOAT_EQ(camera->addRotAngle, 4.0F);
        EXPECT_FLOAT_EQ(camera->addAngle, 6.0F);
        EXPECT_FLOAT_EQ(health->gameObject().GetComponentInChildren<Blink>(true)->EyeDropsEffect, 0.5F);
        const auto* stamina = health->gameObject().GetComponentInChildren<Stamina>(true);
        // The record's 7 is expected whether or not the item is worn, so it has to be applied
        // after the worn items have had their effect.
        EXPECT_EQ(stamina->maxStamina, 7);
        EXPECT_EQ(stamina->Player.Get(), controller);
        const RoomTemplates& hub = *RoomTemplates::instance;
        // The record's mapSeed becomes the hub's GeneratorSeed; the text the player typed is kept
        // beside it as originalSeed.
        EXPECT_EQ(hub.GeneratorSeed, 77);
        EXPECT_EQ(hub.originalSeed, "seventy-seven");
        EXPECT_EQ(hub.AccessCode, "1234");
        EXPECT_FALSE(hub.lczlockdown);
    }
}

TEST_F(SaveLoad_Game, AStandingForestStaysAndAMissingOneGrowsAgainFromTheSeed)
{
    OpenGameScene();
    auto& forest = *scenes().FindObjectOfType<ForestGenerator>(true);
    // Describes the forest as one line per tile, name and position, with coordinates rounded to
    // whole units so that small float differences do not count. Without a pivot the list is empty.
    const auto tiles = [&] {
        std::vector<std::string> placed;
        if (const Transform* pivot = forest.forest.Forest_Pivot.Get()) {
            for (const Transform* tile : pivot->children()) {
                const Vector3 at = tile->position();
                placed.push_back(tile->gameObject().name() + " " + std::to_string(std::lround(at.x)) + " " +
                                 std::to_string(std::lround(at.z)));
            }
        }
        return placed;
    };
    LevelSaveable record;
    record.mapSeed = 1234;
    // The forest is grown from the same seed the record holds, which lets the regrown one be
    // compared with it later.
    forest.Generate(record.mapSeed);
    app->Step();
    const std::vector<std::string> first = tiles();
    ASSERT_FALSE(first.empty());
    const Transform* standing = forest.forest.Forest_Pivot.Get();

    saves->LoadLevel(record);
    RestoreAndSettle();
    // The address is compared, not the tiles: an equal forest grown again from the seed would have
    // the same tiles but another pivot.
    EXPECT_EQ(forest.forest.Forest_Pivot.Get(), standing);

    // The frame after the destruction lets the pivot go, so the second load finds no forest and
    // has to grow one from seed 1234.
    scenes().Destroy(forest.forest.Forest_Pivot->gameObject());
    app->Step();
    saves->LoadLevel(record);
    RestoreAndSettle();
    ASSERT_TRUE(forest.forest.Forest_Pivot);
    // The lists are compared in order, so the tiles have to be placed in the same sequence as well
    // as at the same spots.
    EXPECT_EQ(tiles(), first);
}

TEST_F(SaveLoad_Game, ALoadShowsTheScreenFromZeroAndTheDoorPlacementClosesItWithoutATap)
{
    OpenGameScene();
    Place("room2", {0.0F, 0.0F, 0.0F});
    app->Step();
    ASSERT_TRUE(saves->SaveGame("screen"));
    // A value left over from an earlier load; the screen must start from 0 and not carry on from
    // 60.
    loading->loadingProgress = 60.0F;

    ASSERT_TRUE(saves->LoadGame("screen"));
    // Checked without a frame in between: the screen is up as soon as LoadGame returns.
    EXPECT_TRUE(loading->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(loading->loadingProgress, 0.0F);
    EXPECT_EQ(saves->saveName, "screen.sav");
    // Nothing here taps, so the screen can close within the 1000 frames only if the door placement
    // closes it.
    ASSERT_TRUE(RunUntil([&] { return !loading->gameObject().activeSelf(); }, 1000));
    EXPECT_EQ(Count<Rooms>(), 1);
    EXPECT_FALSE(loading->WaitForPlayer);
}

TEST_F(SaveLoad_Game, AnUnreadableOrMissingFileShowsNothingAndLeavesTheLevel)
{
    OpenGameScene();
    Place("room2", {0.0F, 0.0F, 0.0F});
    app->Step();
    std::filesystem::create_directories(SaveFile(""));
    // The stream is a temporary and closes at the end of this statement, so the whole text is in
    // the file before it is loaded.
    std::ofstream(SaveFile("broken.sav"), std::ios::binary) << "not a saved game";
    for (const char* name : {"broken", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(saves->LoadGame(name));
        EXPECT_FALSE(loading->gameObject().activeSelf());
        // Waits past the moment a restore would do its work, so one started by mistake would have
        // had time to change the level before the rooms are counted.
        RunFor(SaveLoad::RestoreWait + 0.5);
        EXPECT_EQ(Count<Rooms>(), 1);
    }
}

// Whole games

class Scenario_SaveAndRestore : public SaveLoad_Game {
protected:
    // A new game from the seed until play, the player left alone by everything that hunts.
    void StartGame()
    {
        StartNewGameUntilPlay();
        // A fatal failure in a called function does not stop its caller, so it is asked for here,
        // and again by each test after StartGame.
        ASSERT_FALSE(HasFatalFailure());
        Health::notarget = true;
        saves = scenes().FindObjectOfType<SaveLoad>(true);
        ASSERT_NE(saves, nullptr);
        loading = scenes().FindObjectOfType<VYRLoading>(true);
    }
    // notarget is static and outlives the game, so it is put back for the tests that run later in
    // the same process.
    void TearDown() override { Health::notarget = false; }

    void WaitForRestore()
    {
        // The door placement closes the loading screen as its last visible step, which makes the
        // closed screen the sign that play has resumed. The half second after it lets the level
        // settle before the next save.
        ASSERT_TRUE(RunUntil([&] { return !loading->gameObject().activeSelf(); }, 2000)) << "the restore hands over";
        RunFor(0.5);
    }

    // Two saves of one level agree in everything but the time of saving; positions within 0.01 units. A
    // bleeding player goes on bleeding through the loading screen, and the blur and the camera's tilt follow the
    // blood loss: those three may move a little.
    static void ExpectSameLevel(LevelSaveable first, LevelSaveable second)
    {
        // Both records are taken by value, so they can be altered here. Each member allowed to
        // differ is checked against its tolerance and then made equal, which leaves the text
        // comparison at the end to demand exact equality of everything else.
        second.SaveTime = first.SaveTime;
        for (auto [x, y, near] : {std::tuple{&first.Bloodloss, &second.Bloodloss, 0.5F},
                                  {&first.blurAmount, &second.blurAmount, 0.01F},
                                  {&first.addAngle, &second.addAngle, 0.05F}}) {
            EXPECT_NEAR(*x, *y, near);
            *y = *x;
        }
        ASSERT_TRUE(first.ots_list && second.ots_list);
        // The objects are compared pairwise by index, so the sizes must match first, and a restore
        // has to keep the order of the record.
        ASSERT_EQ(first.ots_list->size(), second.ots_list->size());
        for (std::size_t i = 0; i < first.ots_list->size(); ++i) {
            SaveableLevelObject& a = (*first.ots_list)[i];
            SaveableLevelObject& b = (*second.ots_list)[i];
            SCOPED_TRACE(a.id.value_or("") + " / " + b.id.value_or(""));
            for (auto [x, y] : {std::pair{&a.posX, &b.posX},
                                {&a.posY, &b.posY},
                                {&a.posZ, &b.posZ},
                                {&a.rotX, &b.rotX},
                                {&a.rotY, &b.rotY},
                                {&a.rotZ, &b.rotZ},
                                {&a.rotW, &b.rotW}}) {
                // Once within 0.01, the second value takes the first one's, so that rounding in
                // the last digits does not fail the text comparison.
                EXPECT_NEAR(*x, *y, 0.01F);
                *y = *x;
            }
        }
        EXPECT_EQ(SaveGameToJson(first), SaveGameToJson(second));
    }
};

TEST_F(Scenario_SaveAndRestore, ARestoredGameSavesTheSameLevelAgain)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Health& health = *Health::instance;
    // The hit sets the player bleeding, and the second after it lets some blood loss build up, so
    // the save has a player who is not in the starting state.
    health.ChangeHealth(12.0F, "scripted hit");
    RunFor(1.0);
    DoorScript* door = scenes().FindObjectOfType<DoorScript>();
    ASSERT_NE(door, nullptr);
    door->UseDoor(true, false);
    RoomTemplates& hub = *RoomTemplates::instance;
    // These hub values are set by hand so that the save has some that a restore to defaults would
    // lose.
    hub.lczlockdown = false;
    hub.roomsFounded = 3;
    hub.RDCUsed = true;
    RunFor(1.0);
    // Copied as a number, because the restore replaces the player and health then refers to an
    // object that is gone.
    const float bloodLoss = health.Bloodloss;
    ASSERT_GT(bloodLoss, 0.0F);

    ASSERT_TRUE(saves->SaveGame("first"));
    const LevelSaveable first = Read("first.sav");
    ASSERT_TRUE(saves->LoadGame("first"));
    WaitForRestore();
    ASSERT_FALSE(HasFatalFailure());
    // Every object the game itself saved must have a template to come back from; a missing one
    // would otherwise show only as a shorter list.
    EXPECT_FALSE(Logged(LogLevel::Error, "Failed to spawn or register object"));

    ASSERT_TRUE(saves->SaveGame("second"));
    ExpectSameLevel(first, Read("second.sav"));
    // Asked of the new player through instance, with the same half point of tolerance for the
    // bleeding that goes on during the load.
    EXPECT_NEAR(Health::instance->Bloodloss, bloodLoss, 0.5F);
    EXPECT_FALSE(RoomTemplates::instance->lczlockdown);
    // The door placement's hand-over: the player moves again, the entity has its saved freedom back (the
    // restore holds it off until then) and the temporary walkable surfaces are gone.
    const auto* controller = Health::instance->GetComponent<FirstPersonController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(Health::instance->GetComponent<CharacterController>()->enabled());
    // The saved game must have had the entity free, or finding it free afterwards would not show
    // that its saved value was given back.
    ASSERT_TRUE(first.VYR173_canmove);
    EXPECT_TRUE(scenes().FindObjectOfType<VYR173AI>()->canMove);
    EXPECT_TRUE(scenes().FindGameObjectsWithTag("NAVWalkableTag").empty());
    // The culling finds the restored rooms below the map root: only the player's room and its neighbours stand.
    RunFor(2.0);
    const std::vector<Rooms*> rooms = scenes().FindObjectsOfType<Rooms>(true);
    const auto standing = std::count_if(rooms.begin(), rooms.end(),
                                        [](const Rooms* room) { return room->gameObject().activeInHierarchy(); });
    EXPECT_GT(standing, 0);
    // Fewer than half is a loose bound that fails if the restored rooms escape the culling and all
    // stay on, while the check above it fails if none is on. The cast keeps both sides signed.
    EXPECT_LT(standing, static_cast<long>(rooms.size()) / 2);
}

TEST_F(Scenario_SaveAndRestore, TheCommandLineRestoresASavedGameAndRefusesAMissingOne)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    RunFor(1.0);
    ASSERT_TRUE(saves->SaveGame("line"));
    const LevelSaveable saved = Read("line.sav");

    // A second game is started in place of the first, so saves and loading point into a scene that
    // is gone until they are looked up again below.
    GameApp::Settings settings = HeadlessSettings();
    settings.options.load = "line";
    Start(settings);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked up in every frame, as the scene may not be there yet. The closed screen alone
            // would not do: it is also closed before the load begins, so an active player is
            // required too.
            loading = scenes().FindObjectOfType<VYRLoading>(true);
            return loading != nullptr && scenes().FindObjectOfType<Health>() != nullptr &&
                   !loading->gameObject().activeSelf();
        },
        2000));
    RunFor(0.5);
    saves = scenes().FindObjectOfType<SaveLoad>(true);
    EXPECT_EQ(saves->saveName, "line.sav");
    // Saved under another name, so the file that was restored stays as it was.
    ASSERT_TRUE(saves->SaveGame("line-again"));
    ExpectSameLevel(saved, Read("line-again.sav"));

    settings.options.load = "missing";
    // Limits the run, so a game that started in spite of the missing file would end with another
    // result instead of going on.
    settings.options.frames = 1000;
    Start(settings);
    ASSERT_FALSE(HasFatalFailure());
    // The refusal has to reach the shell as exit code 1, with the reason in the log under the
    // option as it was given.
    EXPECT_EQ(app->Run(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "--load missing: "));
}

TEST_F(Scenario_SaveAndRestore, RestoringOneFileTwiceInOneSceneGivesTheSameLevel)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    RunFor(1.0); // the player lands on the floor and enters the start room
    ASSERT_TRUE(saves->SaveGame("again"));
    LevelSaveable level[2];
    for (LevelSaveable& restored : level) {
        // Load takes no name and reads saveName instead, so it is set at the start of each round.
        // It has no extension here, unlike what LoadGame leaves there.
        saves->saveName = "again";
        ASSERT_TRUE(saves->Load());
        WaitForRestore();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(saves->SaveGame("restored"));
        // Read at once, since the second round writes over the same file.
        restored = Read("restored.sav");
    }
    // The two restores are compared with each other first, then the first with the original save:
    // a difference only in the first comparison points at something the earlier restore left in
    // the scene.
    ExpectSameLevel(level[0], level[1]);
    ExpectSameLevel(Read("again.sav"), level[0]);
}

} // namespace
} // namespace facility
