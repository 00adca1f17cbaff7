#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

using test::DoorRig;

TEST(Door_Twins, OfTwoDoorsAtOneSpotTheHigherNumberStaysAndALoneDoorIsSealed)
{
    DoorRig rig;
    ScriptedDrawSource draws{500, 700, 900};
    ScopedDrawSource scripted(Random::Shared(), draws);
    DoorScript& lower = rig.Door("Lower", {10.0F, 0.0F, 0.0F});
    DoorScript& higher = rig.Door("Higher", {10.0F, 0.0F, 0.5F});
    DoorScript& lone = rig.Door("Lone", {30.0F, 0.0F, 0.0F});
    GameObject& button = rig.scenes.CreateObject("Button1", &lone.transform());
    GameObject& face = rig.scenes.CreateObject("Mesh1", &button.transform());
    face.AddComponent<MeshRenderer>();
    MeshRenderer& locked = rig.scenes.CreateObject("Locked", &button.transform()).AddComponent<MeshRenderer>();
    locked.SetEnabled(false);
    // The other side's button wears a model for its face, as the built-in doors do.
    GameObject& modelButton = rig.scenes.CreateObject("Button2", &lone.transform());
    GameObject& modelFace = rig.scenes.CreateObject("Mesh1", &modelButton.transform());
    modelFace.AddComponent<SkinnedMeshRenderer>();
    MeshRenderer& modelLocked =
        rig.scenes.CreateObject("Locked", &modelButton.transform()).AddComponent<MeshRenderer>();
    modelLocked.SetEnabled(false);
    for (DoorScript* door : {&lower, &higher, &lone}) {
        door->DoorGeneration = true;
        door->keyCode = "";
    }
    rig.engine.Step();
    ASSERT_EQ(lone.RandomForDoorGeneration, 900) << "each door draws as it starts, in start order";
    lone.UseDoor(true, false);

    const Handle<DoorScript> lowerHandle(lower);
    for (DoorScript* door : {&lower, &higher, &lone}) {
        door->CheckDoorGeneration();
    }
    EXPECT_TRUE(lower.gameObject().IsPendingDestroy());
    EXPECT_FALSE(higher.gameObject().IsPendingDestroy()) << "its twin is still found until the frame ends";
    EXPECT_EQ(higher.NearestDoor.Get(), &lower);
    EXPECT_EQ(higher.keyCode, "");
    EXPECT_EQ(lone.keyCode, "0");
    EXPECT_FALSE(lone.opened);
    EXPECT_FALSE(lone.NearestDoor);
    EXPECT_FALSE(face.activeSelf());
    EXPECT_TRUE(locked.enabled());
    EXPECT_FALSE(modelFace.activeSelf()) << "a model face gives way too";
    EXPECT_TRUE(modelLocked.enabled());
    rig.engine.Step();
    EXPECT_FALSE(lowerHandle);
    EXPECT_FALSE(lone.aud2) << "a sealed door is silent";
    EXPECT_EQ(lone.GetComponent<AudioSource>(), nullptr);
}

TEST(Door_Twins, EqualNumbersMakeTheFirstDoorRedrawAndBothUsuallyStay)
{
    DoorRig rig;
    ScriptedDrawSource draws{600, 600, 5};
    ScopedDrawSource scripted(Random::Shared(), draws);
    DoorScript& first = rig.Door("First");
    DoorScript& second = rig.Door("Second");
    first.DoorGeneration = true;
    second.DoorGeneration = true;
    rig.engine.Step();

    ScopedLogCapture log;
    first.CheckDoorGeneration();
    second.CheckDoorGeneration();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "ERROR! My Random is 5 Nearest Door Random is 600"));
    EXPECT_EQ(first.RandomForDoorGeneration, 5);
    EXPECT_FALSE(first.gameObject().IsPendingDestroy());
    EXPECT_FALSE(second.gameObject().IsPendingDestroy());
}

} // namespace
} // namespace facility
