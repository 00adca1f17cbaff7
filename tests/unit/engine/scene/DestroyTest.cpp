/*
 * Checks when destroyed objects and components really go, and which calls they get on the way.
 * Probes record their engine calls in a journal, and a hook lets a test act in the middle of a
 * call. Each test builds objects, steps a frame so they are awake and started, destroys something,
 * steps again and then looks at the journal's end, the handles and the searches.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

using Journal = std::vector<std::string>;

class Scene_Destroy : public ProbeTest {};

TEST_F(Scene_Destroy, TakesEffectAtTheEndOfTheFrameAndStaysFindableUntilThen)
{
    GameObject& door = build.Object("Door").Tag("Door1Spawn").current();
    build.Add<Probe>();
    build.Child("Frame").Add<Probe>();
    build.Object("Watcher").Add<Probe>();
    engine.Step();
    // Handles are taken because the references to the door and its frame may not be used once the
    // objects are gone, whereas a handle can still be asked.
    const Handle<GameObject> doorHandle(door);
    const Handle<Probe> frameProbe(door.transform().Find("Frame")->gameObject().GetComponent<Probe>());

    bool foundInLateUpdate = false;
    Probe::Hook() = [&](Probe& probe, std::string_view call) {
        if (call == "Update" && probe.name() == "Door") {
            scenes.Destroy(door);
            scenes.Destroy(door); // a second call changes nothing
        }
        if (call == "LateUpdate" && (probe.name() == "Door" || probe.name() == "Frame")) {
            ADD_FAILURE() << "a marked object and its children get no more engine calls";
        }
        if (call == "LateUpdate" && probe.name() == "Watcher") {
            // The three probes are those of Door, Frame and Watcher. The frame was never destroyed
            // by name, but counts as pending through its parent.
            foundInLateUpdate = scenes.FindWithTag("Door1Spawn") == &door && scenes.Find("Door/Frame") != nullptr &&
                                scenes.FindObjectsOfType<Probe>().size() == 3 && door.IsPendingDestroy() &&
                                frameProbe->IsPendingDestroy();
        }
    };
    TakeJournal();
    engine.Step();
    EXPECT_TRUE(foundInLateUpdate);
    const Journal journal = TakeJournal();
    // The earlier entries are the frame's ordinary calls. The last four show that both objects are
    // disabled, parent first, before either gets OnDestroy.
    const Journal tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (Journal{"Door.OnDisable", "Frame.OnDisable", "Door.OnDestroy", "Frame.OnDestroy"}));
    EXPECT_FALSE(doorHandle);
    EXPECT_FALSE(frameProbe);
    EXPECT_THROW((void)doorHandle->name(), MissingObjectError);
    EXPECT_EQ(scenes.FindWithTag("Door1Spawn"), nullptr);
}

TEST_F(Scene_Destroy, AComponentGoesAloneAndOnlyAwakenedOnesGetOnDestroy)
{
    GameObject& lamp = build.Object("Lamp").current();
    Probe& first = build.Add<Probe>();
    build.Add<Probe>();
    GameObject& asleep = build.Object("Asleep").Inactive().current();
    build.Add<Probe>();
    engine.Step();
    TakeJournal();

    scenes.Destroy(first);
    scenes.Destroy(lamp.transform()); // refused: the transform goes only with its object
    scenes.Destroy(asleep);
    engine.Step();
    const Journal journal = TakeJournal();
    const Journal tail(journal.end() - 2, journal.end());
    // Had the sleeping object's probe been given calls as well, they would disturb these last two
    // lines. It was never awake, so it goes silently.
    EXPECT_EQ(tail, (Journal{"Lamp.OnDisable", "Lamp.OnDestroy"}));
    EXPECT_EQ(lamp.GetComponents<Probe>().size(), 1U);
    EXPECT_EQ(lamp.GetComponent<Transform>(), &lamp.transform());
    EXPECT_EQ(scenes.Find("Asleep"), nullptr);
    // Three probes were made; one was destroyed alone and one went with "Asleep", which leaves the
    // lamp's second.
    EXPECT_EQ(scenes.FindObjectsOfType<Probe>(true).size(), 1U);
}

TEST_F(Scene_Destroy, ObjectsDestroyedDuringTheFlushGoInTheSameFlush)
{
    GameObject& a = build.Object("A").current();
    build.Add<Probe>();
    GameObject& b = build.Object("B").current();
    build.Add<Probe>();
    engine.Step();
    // Runs while A is being removed at the end of the frame, so B is marked when the removal is
    // already under way.
    Probe::Hook() = [&](Probe& probe, std::string_view call) {
        if (call == "OnDestroy" && probe.name() == "A") {
            scenes.Destroy(b);
        }
    };
    const Handle<GameObject> bHandle(b);
    scenes.Destroy(a);
    // A single step is the point: if B waited for the next frame's end, its handle would still be
    // valid below.
    engine.Step();
    EXPECT_FALSE(bHandle);
}

} // namespace
} // namespace facility::test
