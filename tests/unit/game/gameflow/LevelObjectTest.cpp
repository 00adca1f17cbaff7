/*
 * Checks the marker that gives level objects their names and rooms a lasting identity for saved
 * games. Objects are built in a headless engine, and a step starts them: only then is the clone
 * mark stripped, the object id taken from the name and the room identity worked out. Other tests
 * call AssignID, ActivateEvent or GetSaveObject directly to look at one part at a time. The last
 * test goes through a data file instead of the builder.
 */
#include "game/gameflow/LevelObject.hpp"

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/gameflow/GameflowComponents.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The members depend on each other in order: scenes refers into engine, and build works on scenes.
// Members are initialised as declared, so engine has to stay first.
class SaveGame_LevelObject : public ::testing::Test {
protected:
    // A room object standing at `position`, not yet started.
    LevelObject& RoomAt(const std::string& name, const Vector3& position)
    {
        build.Object(name).At(position);
        auto& marker = build.Add<LevelObject>();
        marker.room = true;
        // Normally taken from the object's name at the start. It is set by hand so that AssignID
        // has a name to build on without an engine step.
        marker.ObjectID = name;
        return marker;
    }

    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    test::SceneBuilder build{scenes};
};

// The mark goes wherever it stands, also in the middle, and takes a space before it along. The
// bare word without brackets stays, and a name made of the mark alone becomes empty.
TEST_F(SaveGame_LevelObject, EveryCloneMarkIsStrippedWithOrWithoutASpace)
{
    struct Case {
        const char* name;
        const char* stripped;
    };
    const Case cases[] = {
        {"106", "106"},
        {"106(Clone)", "106"},
        {"106 (Clone)", "106"},
        {"room2(Clone)(Clone)", "room2"},
        {"room2 (Clone) (Clone)", "room2"},
        {"a(Clone)b", "ab"},
        {"(Clone)", ""},
        {"Clone", "Clone"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(StripClone(test.name), test.stripped) << test.name;
    }
}

TEST_F(SaveGame_LevelObject, AStartedCopyTakesItsTemplateNameAndRoomIdentity)
{
    build.Template("room2storage");
    auto& onTemplate = build.Add<LevelObject>();
    onTemplate.Event = build.Child("Event").Inactive().current();
    const GameObject& original = *scenes.FindTemplate("room2storage");

    // A copy of a copy, so the name carries the mark twice and both have to go. The position gives
    // the identity: 41, 0 and 20.5, which rounds to 20, make "41020".
    GameObject& room = scenes.Instantiate(scenes.Instantiate(original), {41, 0, 20.5F}, IdentityRotation());
    auto& marker = *room.GetComponent<LevelObject>();
    marker.room = true; // set after Instantiate, as the level builders do
    EXPECT_EQ(room.name(), "room2storage(Clone)(Clone)");
    EXPECT_EQ(marker.GetSaveObject().id, "") << "an object saved before it starts has no id yet";

    engine.Step();
    EXPECT_EQ(room.name(), "room2storage");
    EXPECT_EQ(marker.ObjectID, "room2storage");
    EXPECT_EQ(marker.RoomID, "room2storage_41020");
    EXPECT_EQ(marker.Event.Get(), &room.transform().Find("Event")->gameObject()) << "the copy's own event object";
}

// The radio isn't a room, so its RoomID is free to carry other data and must come through the
// start unchanged. The restored room stands at x 20.5, which would give "room1_2000", so finding
// "room1_4100" proves that an identity already present isn't worked out again.
TEST_F(SaveGame_LevelObject, OnlyRoomsGetAnIdentityAndARestoredOneIsKept)
{
    build.Template("radio").Add<LevelObject>();
    build.Template("room1");
    build.Add<LevelObject>().room = true;

    auto& radio =
        *scenes.Instantiate(*scenes.FindTemplate("radio"), {3, 0, 3}, IdentityRotation()).GetComponent<LevelObject>();
    radio.RoomID = "87"; // a battery charge
    auto& restored = *scenes.Instantiate(*scenes.FindTemplate("room1"), {20.5F, 0, 0}, IdentityRotation())
                          .GetComponent<LevelObject>();
    restored.RoomID = "room1_4100";
    engine.Step();

    EXPECT_EQ(radio.ObjectID, "radio");
    EXPECT_EQ(radio.RoomID, "87");
    EXPECT_EQ(restored.RoomID, "room1_4100") << "the identity of the place where the room first stood";
}

// The identity is the object id, an underscore and the rounded x, y and z written without
// separators. So 0.5, 1.5 and 2.5 give 0, 2 and 2, and -0.5 is written as 0 without a sign. Since
// nothing parts the numbers, (1, 12, 3) and (11, 2, 3) both give "r_1123".
TEST_F(SaveGame_LevelObject, RoomIdentityRoundsHalvesToTheEvenNeighbour)
{
    struct Case {
        Vector3 position;
        const char* identity;
    };
    const Case cases[] = {
        {{41, 0, 20.5F}, "r_41020"},      {{-20.5F, 0, 61.5F}, "r_-20062"},
        {{0.5F, 1.5F, 2.5F}, "r_022"},    {{-0.5F, -1.5F, -2.5F}, "r_0-2-2"},
        {{-0.4F, 0.6F, -0.6F}, "r_01-1"}, {{1, 12, 3}, "r_1123"},
        {{11, 2, 3}, "r_1123"},           {{-41.0F, -3.49F, 1e6F}, "r_-41-31000000"},
    };
    for (const Case& test : cases) {
        LevelObject& marker = RoomAt("r", test.position);
        marker.AssignID();
        EXPECT_EQ(marker.RoomID, test.identity) << test.identity;
        marker.AssignID();
        EXPECT_EQ(marker.RoomID, test.identity) << "a second call keeps it";
    }
    // The same call on an object that isn't a room leaves the identity empty.
    LevelObject& notARoom = RoomAt("r", {1, 1, 1});
    notARoom.room = false;
    notARoom.AssignID();
    EXPECT_EQ(notARoom.RoomID, "");
}

// The saved flag is true only if the event object exists and is switched on. Both a switched-off
// and a destroyed one are saved as false.
TEST_F(SaveGame_LevelObject, ActivateEventSwitchesTheEventObjectOn)
{
    LevelObject& marker = RoomAt("room2", {});
    GameObject& event = build.Child("event").Inactive().current();
    marker.Event = event;

    EXPECT_FALSE(marker.GetSaveObject().EventActivated) << "present but switched off";
    marker.ActivateEvent();
    EXPECT_TRUE(event.activeSelf());
    EXPECT_TRUE(marker.GetSaveObject().EventActivated);

    scenes.Destroy(event);
    // The destruction is given a step to take effect before the marker is asked again.
    engine.Step();
    EXPECT_FALSE(marker.GetSaveObject().EventActivated) << "no event object";
    marker.ActivateEvent(); // nothing to switch on
}

TEST_F(SaveGame_LevelObject, TheSavedRecordHoldsTheWorldPoseAndState)
{
    // The parent is moved and turned so that local and world pose differ. Turned 90 degrees about
    // y, the child's local z of 10 points along x, which puts it at 100 + 10 = 110.
    build.Object("Map").At({100, 0, 0});
    build.current().transform().SetEulerAngles({0, 90, 0});
    LevelObject& marker = build.Child("room3").At({0, 2, 10}).Add<LevelObject>();
    marker.found = true;
    marker.EventState = 4;
    // Stays as written through the step, because the marker isn't flagged as a room.
    marker.RoomID = "room3_x";
    // The saved shape comes from the Rooms component on the same object. An object without one is
    // saved with shape 0, as the item below shows.
    build.Add<Rooms>().Shape = 4;
    engine.Step();

    const SaveableLevelObject saved = marker.GetSaveObject();
    const Vector3 position = marker.transform().position();
    const Quaternion rotation = marker.transform().rotation();
    EXPECT_NEAR(position.x, 110, 1e-4);
    EXPECT_EQ(saved.id, "room3");
    EXPECT_EQ(saved.RoomID, "room3_x");
    EXPECT_TRUE(saved.roomEntered);
    EXPECT_FALSE(saved.EventActivated);
    EXPECT_EQ(saved.EventState, 4);
    EXPECT_EQ(saved.posX, position.x);
    EXPECT_EQ(saved.posY, position.y);
    EXPECT_EQ(saved.posZ, position.z);
    EXPECT_EQ(saved.rotX, rotation.x);
    EXPECT_EQ(saved.rotY, rotation.y);
    EXPECT_EQ(saved.rotZ, rotation.z);
    EXPECT_EQ(saved.rotW, rotation.w);
    EXPECT_EQ(saved.roomShape, 4);

    build.Object("item").Add<LevelObject>();
    EXPECT_EQ(build.current().GetComponent<LevelObject>()->GetSaveObject().roomShape, 0) << "not a room";
}

// On start a room writes itself into the lo field of the entry volume below it. A volume on a
// switched-off child is passed over, and an object that isn't a room leaves even the volume on
// itself alone.
TEST_F(SaveGame_LevelObject, ARoomHandsItselfToItsActiveEntryVolume)
{
    LevelObject& room = RoomAt("room2", {});
    auto& hidden = build.Child("off").Inactive().Add<AmbienceRoom>();
    // Up returns to the room first, so this volume is a sibling of the switched-off one and not
    // its child.
    auto& volume = build.Up().Child("volume").Add<AmbienceRoom>();
    LevelObject& item = build.Object("item").Add<LevelObject>();
    auto& itemVolume = build.Add<AmbienceRoom>();
    engine.Step();

    EXPECT_EQ(volume.lo.Get(), &room);
    EXPECT_FALSE(hidden.lo);
    EXPECT_FALSE(itemVolume.lo) << "only a room";
    EXPECT_EQ(item.ObjectID, "item");
}

// The Event field is a path that begins with the template's own name, yet in a copy it must lead
// to that copy's child. The plain fields can be read right after Instantiate, while the identity
// needs the step: -10, 0 and 0 give "room2ccont_-1000".
TEST_F(SaveGame_LevelObject, DataFilesSetTheFieldsByName)
{
    ComponentRegistry registry;
    ASSERT_TRUE(RegisterGameflowComponents(registry));
    test::TempFolder data;
    data.Write("templates/room2ccont.json", R"({
        "components": [{"type": "LevelObject", "fields": {
            "room": true, "Event": "room2ccont/event", "spawnSprites": true, "maxSpawnX": 3, "maxSpawnZ": 5}}],
        "children": [{"name": "event", "active": false}]
    })");
    ContentLoader loader(scenes, registry);
    EXPECT_TRUE(loader.LoadFolder(data.path()).empty());

    GameObject& room = scenes.Instantiate(*scenes.FindTemplate("room2ccont"), {-10, 0, 0}, IdentityRotation());
    const LevelObject& marker = *room.GetComponent<LevelObject>();
    EXPECT_TRUE(marker.spawnSprites);
    EXPECT_EQ(marker.maxSpawnX, 3);
    EXPECT_EQ(marker.maxSpawnZ, 5);
    engine.Step();
    EXPECT_EQ(marker.RoomID, "room2ccont_-1000");
    EXPECT_EQ(marker.Event.Get(), &room.transform().Find("event")->gameObject());
}

} // namespace
} // namespace facility
