/*
 * Checks the shared pieces that room events are built from: the choice made at set-up, the string
 * state machine, the timeline, the trigger's roll, the search for other rooms and door power. A
 * small three-step event drives the first two through the real engine loop. Its saved number
 * decides the way it starts, and the state machine writes that number back as each step runs, so a
 * save taken at any step leads into the next start. The remaining tests call their piece directly
 * on a small scene.
 */
#include "game/events/RoomEventFrame.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/events/EventStateMachine.hpp"
#include "game/events/EventTimeline.hpp"
#include "game/events/Events.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

// A room event of three steps: at its set-up step it starts fresh, rebuilds at its one resumable step (2) or
// ends, and then walks its steps through the string state machine: "start" (1) shows the lamp, 2 s later "door"
// (2) opens the hatch, 3 s later "done" (3).
class SteppedEvent final : public Behaviour {
    FACILITY_COMPONENT(SteppedEvent)

    Handle<LevelObject> lo;
    Handle<GameObject> lamp;
    Handle<GameObject> hatch;
    EventStateMachine machine;
    // Where the set-up step reports the way it went, since an ending event is gone after its frame.
    std::optional<RoomEventFrame::SetUpWay>* way = nullptr;

    void VisitFields(FieldVisitor& /*fields*/) override {}

protected:
    // The steps and resumes are registered first, because the saved number is looked up among
    // them. Then the way is chosen, the state found from the saved number, and only then does the
    // machine begin to run.
    void Start() override
    {
        // Each step gives its name, the number written to the level record, its action, the name
        // of the next step and the seconds to wait before that one.
        machine.AddStep({"start", 1, [this] { lamp->SetActive(true); }, "door", 2.0});
        machine.AddStep({"door", 2, [this] { hatch->SetActive(true); }, "done", 3.0});
        machine.AddStep({"done", 3, nullptr, "", 0.0});
        // A resume puts back what the saved step had left standing and names the step to go on
        // with. It restores that one step only: resuming at 2 opens the hatch but does not show
        // the lamp.
        machine.AddResume({1, [this] { lamp->SetActive(true); }, "door"});
        machine.AddResume({2, [this] { hatch->SetActive(true); }, "done"});
        *way = RoomEventFrame::SetUpWayFor(lo->EventState, {1, 2});
        // A saved 3 is neither 0 nor one of the resumable steps, so the event removes itself with
        // its staged objects. Returning here keeps the machine from starting on objects that are
        // about to go.
        if (**way == RoomEventFrame::SetUpWay::End) {
            RoomEventFrame::RemoveEvent(*this, {lamp.Get(), hatch.Get()});
            return;
        }
        machine.GetState(lo->EventState);
        machine.InitState(*this, *lo);
    }
};

const ComponentType& SteppedEvent::StaticType()
{
    static const ComponentType type = ComponentType::Define<SteppedEvent>("SteppedEvent");
    return type;
}

struct SteppedRoom {
    test::HeadlessEngine engine;
    LevelObject* level = nullptr;
    SteppedEvent* event = nullptr;
    GameObject* lamp = nullptr;
    GameObject* hatch = nullptr;
    // The result is kept in the room and not in the event, so it can still be read once the event
    // has been removed.
    std::optional<RoomEventFrame::SetUpWay> way;

    explicit SteppedRoom(int eventState)
    {
        test::SceneBuilder build(engine.scenes());
        build.Object("room2closets").Tag("room2closets");
        level = &build.Add<LevelObject>();
        level->EventState = eventState;
        // The lamp and the hatch start hidden, so finding one active proves that a step or a
        // resume showed it.
        build.Child("Lamp").Inactive();
        lamp = &build.current();
        build.Up().Child("Hatch").Inactive();
        hatch = &build.current();
        build.Up().Child("Event");
        event = &build.Add<SteppedEvent>();
        // Everything is wired before the first frame, since the event's start uses all of these at
        // once.
        event->lo = *level;
        event->lamp = *lamp;
        event->hatch = *hatch;
        event->way = &way;
    }
};

TEST(RoomEvent_Frame, TheSetUpStepStartsFreshRebuildsAResumableStepOrEnds)
{
    struct Case {
        const char* name;
        int saved;
        RoomEventFrame::SetUpWay way;
        bool lampShown;
        int stateAfterSetUp;
    };
    // With 2 saved, the resume opens the hatch and the machine goes straight on to "done", which
    // writes 3 in the same frame. In the ending case the number also reads 3, but there it is
    // simply the saved value left alone.
    const Case cases[] = {
        {"nothing saved", 0, RoomEventFrame::SetUpWay::Fresh, true, 1},
        {"saved at the hatch", 2, RoomEventFrame::SetUpWay::Rebuild, false, 3},
        {"saved past the last resumable step", 3, RoomEventFrame::SetUpWay::End, false, 3},
    };
    for (const Case& c : cases) {
        SteppedRoom room(c.saved);
        room.engine.Step();
        ASSERT_TRUE(room.way.has_value()) << c.name;
        EXPECT_EQ(*room.way, c.way) << c.name;
        EXPECT_EQ(room.level->EventState, c.stateAfterSetUp) << c.name;
        room.engine.Step();
        if (c.way == RoomEventFrame::SetUpWay::End) {
            EXPECT_EQ(room.level->gameObject().GetComponentInChildren<SteppedEvent>(true), nullptr) << c.name;
            EXPECT_EQ(room.engine.scenes().Find("Lamp"), nullptr) << c.name << ": staged objects go with it";
            continue;
        }
        EXPECT_EQ(room.lamp->activeSelf(), c.lampShown) << c.name;
    }
}

TEST(RoomEvent_Frame, TheStateMachineWritesEachStepAsItRunsAndResumesAfterTheSavedStep)
{
    SteppedRoom fresh(0);
    fresh.engine.Step();
    EXPECT_EQ(fresh.level->EventState, 1);
    // The level record holds the step that has run, while the machine's state names the one that
    // comes next.
    EXPECT_EQ(fresh.event->machine.state, "door");
    // The two runs add up to 2.1 s and lie on either side of the 2 s wait, so the hatch must open
    // between them. The later 3.1 s does the same for the 3 s wait before "done".
    fresh.engine.RunFor(1.9);
    EXPECT_FALSE(fresh.hatch->activeSelf()) << "the next step waits 2 s";
    fresh.engine.RunFor(0.2);
    EXPECT_TRUE(fresh.hatch->activeSelf());
    EXPECT_EQ(fresh.level->EventState, 2);
    fresh.engine.RunFor(3.1);
    EXPECT_EQ(fresh.level->EventState, 3);
    EXPECT_EQ(fresh.event->machine.state, "");

    // Saved after the lamp: the lamp stands again and the event goes on with the hatch at once.
    SteppedRoom restored(1);
    // A single frame does both: the resume for step 1 shows the lamp, then "door" runs without its
    // 2 s wait, writes 2 and leaves "done" as the next step.
    restored.engine.Step();
    EXPECT_TRUE(restored.lamp->activeSelf());
    EXPECT_TRUE(restored.hatch->activeSelf());
    EXPECT_EQ(restored.level->EventState, 2);
    EXPECT_EQ(restored.event->machine.state, "done");
}

// A moment is caught when the timer stands a little past it, and catching it moves the timer to
// one second after the moment, so the next frame cannot catch it again. With frames of 0.9 the
// timer reaches 2.7, fires 2 and jumps to 3; then 5.7 fires 5 and jumps to 6; then 9.6 fires 9 and
// jumps to 10.
TEST(RoomEvent_Frame, TheTimelineFiresEachMomentOnceWhateverTheFrameLength)
{
    const float moments[] = {2.0F, 5.0F, 9.0F};
    // Even the longest frame is shorter than the second in which a moment can be caught, so none
    // of them can step over one.
    for (const float frame : {0.02F, 0.3F, 0.9F}) {
        EventTimeline timeline;
        std::vector<float> fired;
        for (int i = 0; i < static_cast<int>(12.0F / frame); ++i) {
            timeline.Advance(frame);
            for (const float moment : moments) {
                if (timeline.Reached(moment)) {
                    fired.push_back(moment);
                    EXPECT_EQ(timeline.timer, moment + 1.0F) << "frames of " << frame;
                }
            }
        }
        EXPECT_EQ(fired, std::vector<float>(std::begin(moments), std::end(moments))) << "frames of " << frame;
    }
    EventTimeline late;
    // A single step to 3.5 lies more than a second past the moment at 2, so it is not caught,
    // whereas 2.7 would be.
    late.Advance(3.5F);
    EXPECT_FALSE(late.Reached(2.0F)) << "a frame that jumps past a window misses its moment";
}

TEST(RoomEvent_Events, TheRollSwitchesTheEventOnAlwaysForTypeOneElseForSixOfElevenDraws)
{
    struct Case {
        const char* name;
        float type;
        std::vector<int> draws; // of Range(0, 11)
        bool switchedOn;
    };
    // Draws 0 to 5 switch the event on and 6 to 10 do not, which makes six of eleven. Only type 1
    // goes without a roll; 0, 0.5 and 2 all take one.
    const Case cases[] = {
        {"type 1, no draw", 1.0F, {}, true},    {"type 0, draw 0", 0.0F, {0}, true},
        {"type 0, draw 5", 0.0F, {5}, true},    {"type 0, draw 6", 0.0F, {6}, false},
        {"type 0, draw 10", 0.0F, {10}, false}, {"type 2, draw 3", 2.0F, {3}, true},
        {"type 0.5, draw 9", 0.5F, {9}, false},
    };
    for (const Case& c : cases) {
        test::HeadlessEngine engine;
        ScriptedDrawSource script({});
        for (const int draw : c.draws) {
            script.Push(draw);
        }
        const ScopedDrawSource scoped(Random::Shared(), script);
        test::SceneBuilder build(engine.scenes());
        build.Object("room2offices");
        build.Child("Event").Inactive();
        GameObject& event = build.current();
        build.Up();
        auto& trigger = build.Add<Events>();
        trigger.type = c.type;
        trigger.Event = event;
        engine.Step();

        // The second call comes before the frame ends, while the trigger may still exist. The
        // script holds one number at most, so the second call must neither roll again nor change
        // the outcome.
        trigger.ActivateEventTrigger();
        trigger.ActivateEventTrigger();
        engine.Step();

        EXPECT_EQ(event.activeSelf(), c.switchedOn) << c.name;
        EXPECT_EQ(script.Remaining(), 0U) << c.name << ": one roll, however often the player comes in";
        EXPECT_EQ(engine.scenes().FindObjectOfType<Events>(true), nullptr) << c.name << ": the trigger is gone";
    }
}

TEST(RoomEvent_Frame, OtherRoomsMatchByTagOrByNameWithoutTheCopyMark)
{
    struct Case {
        const char* name;
        const char* otherName;
        const char* otherTag;
        int otherState;
        bool reached;
    };
    // The last argument of the search is 1, the lowest state that counts as reached: the same room
    // at state 1 matches and at 0 does not. The third case has no matching tag, so only its name,
    // with the space and the copy mark taken off, can match.
    const Case cases[] = {
        {"same tag, played", "checkpoint1(Clone)", "checkpoint1", 1, true},
        {"same tag, not yet", "checkpoint1(Clone)", "checkpoint1", 0, false},
        {"name with a copy mark", "checkpoint1 (Clone)", "Untagged", 2, true},
        {"another room", "checkpoint2", "checkpoint2", 1, false},
    };
    for (const Case& c : cases) {
        test::HeadlessEngine engine;
        test::SceneBuilder build(engine.scenes());
        build.Object("checkpoint1").Tag("checkpoint1");
        auto& own = build.Add<LevelObject>();
        // The room's own state is above the limit on purpose. If the search counted the asking
        // room itself, the cases that expect no match would fail.
        own.EventState = 5;
        // The other room is inactive, so the search has to look at inactive objects too.
        build.Object(c.otherName).Tag(c.otherTag).Inactive();
        build.Add<LevelObject>().EventState = c.otherState;
        EXPECT_EQ(RoomEventFrame::AnotherRoomReached(engine.scenes(), "checkpoint1", own, 1), c.reached) << c.name;
    }
}

// Power is nothing more than the link from a button to its door: cutting it clears the link and
// restoring it sets the link again. Two buttons are used to show that the call goes through every
// one below the door and does not stop at the first.
TEST(RoomEvent_Frame, DoorPowerPointsEveryButtonBelowTheDoorAtItOrAtNothing)
{
    test::DoorRig rig;
    DoorScript& door = rig.Door("Door");
    std::vector<testhand*> buttons;
    for (const char* name : {"Button1", "Button2"}) {
        test::SceneBuilder build(rig.scenes);
        build.Object(name);
        build.current().transform().SetParent(&door.transform());
        buttons.push_back(&build.Add<testhand>());
    }
    rig.engine.Step();

    RoomEventFrame::SetDoorPower(door, false);
    for (const testhand* button : buttons) {
        EXPECT_EQ(button->door.Get(), nullptr);
    }
    RoomEventFrame::SetDoorPower(door, true);
    for (const testhand* button : buttons) {
        EXPECT_EQ(button->door.Get(), &door);
    }
}

} // namespace
} // namespace facility
