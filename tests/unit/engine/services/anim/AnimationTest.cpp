/*
 * Checks how clips move scene objects, and when they call methods on them, by running short fixed
 * frames and comparing positions and call counts with numbers worked out beforehand. A clip is
 * built in code or loaded from JSON text, put into the module's library, and then attached to a
 * component or looked up by name. Running the engine lets the hooked module advance the playing
 * states, write poses to the transforms and fire the events that came due. The playback tests
 * share one fixture that joins engine and module, while the last test loads broken text into a
 * bare library and runs no frames.
 */
#include "engine/services/anim/Animation.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/anim/AnimationComponents.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/anim/Animator.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

// Counts the animation events it receives.
class Receiver final : public Behaviour {
    FACILITY_COMPONENT(Receiver)

    int steps = 0;
    void Step() { ++steps; }
    void Boom() { throw std::runtime_error("boom"); }
};

const ComponentType& Receiver::StaticType()
{
    // Events name their target by string, so a method can be reached only under a name registered
    // here. The function-local static builds the description once, on the first call.
    static const ComponentType type =
        ComponentType::Define<Receiver>("Receiver").Method("Step", &Receiver::Step).Method("Boom", &Receiver::Boom);
    return type;
}

// Notes the names of the objects whose animation events reach it, in the order they come.
class Noter final : public Behaviour {
    FACILITY_COMPONENT(Noter)

public:
    // One list serves every instance, which is what makes the order of calls across different
    // objects visible. It lives as long as the process, so names keep adding up over several runs
    // of the engine.
    static std::vector<std::string>& Order()
    {
        static std::vector<std::string> order;
        return order;
    }
    void Note() { Order().push_back(gameObject().name()); }
};

const ComponentType& Noter::StaticType()
{
    static const ComponentType type = ComponentType::Define<Noter>("Noter").Method("Note", &Noter::Note);
    return type;
}

// x goes from 0 to 1 in one second.
std::unique_ptr<AnimationClip> Slide(const std::string& name, WrapMode wrapMode, float from = 0.0F, float to = 1.0F)
{
    // The empty path aims the curve at the animated object itself, not at a child. With equal
    // `from` and `to` the clip holds a constant pose, which the blending test relies on.
    TransformCurve curve{"", AnimatedProperty::Position, {{0.0F, {from, 0.0F, 0.0F}}, {1.0F, {to, 0.0F, 0.0F}}}};
    return std::make_unique<AnimationClip>(name, 1.0F, wrapMode, std::vector<TransformCurve>{curve});
}

// Frames of a quarter second, so every time below is exact.
class Anim_Playback : public ::testing::Test {
protected:
    Anim_Playback() { engine.engine().AddHooks(module); }
    ~Anim_Playback() override { engine.engine().RemoveHooks(module); }

    // Ownership passes to the library. The reference stays usable while the library holds the
    // clip, so one clip can be attached to several objects.
    AnimationClip& AddToLibrary(std::unique_ptr<AnimationClip> clip) { return module.library().Add(std::move(clip)); }
    // The Receiver goes on the same object as the Animation, because events are delivered to
    // components of the object that plays. No clip is attached yet, so a test has to add one
    // before it calls Play.
    Animation& Animated(const std::string& objectName)
    {
        SceneBuilder build(engine.scenes());
        build.Object(objectName).Add<Receiver>();
        return build.Add<Animation>();
    }
    float X(const Component& component) const { return component.transform().localPosition().x; }

    // The module is constructed from the engine's scenes, so the engine has to be declared first.
    // Members are destroyed in reverse order, and the destructor body takes the hooks out before
    // either of them goes.
    HeadlessEngine engine{0.25};
    AnimationModule module{engine.scenes()};
};

TEST_F(Anim_Playback, WrapModesDecideWhatHappensAtTheEnd)
{
    struct Case {
        const char* name;
        WrapMode wrapMode;
        double seconds;
        float x;
        bool playing;
    };
    // The clip lasts one second, so the times past 1 show the wrap. Ping-pong at 1.25 s is 0.25
    // into the way back, which gives 1 - 0.25 = 0.75. At 2.5 s a full round of 2 s is over and it
    // is 0.5 on the way out again.
    const Case cases[] = {
        {"once holds the last pose and stops", WrapMode::Once, 1.5, 1.0F, false},
        {"loop starts over", WrapMode::Loop, 1.25, 0.25F, true},
        {"ping-pong comes back", WrapMode::PingPong, 1.25, 0.75F, true},
        {"ping-pong goes out again", WrapMode::PingPong, 2.5, 0.5F, true},
        {"clamp-forever holds and plays on", WrapMode::ClampForever, 1.5, 1.0F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own object and state. Those of earlier cases stay in the scene and
        // may still move, but only the new one is read.
        Animation& animation = Animated(c.name);
        animation.AddClip(AddToLibrary(Slide(c.name, c.wrapMode)), "slide");
        ASSERT_TRUE(animation.Play("slide"));
        engine.RunFor(c.seconds);
        EXPECT_FLOAT_EQ(X(animation), c.x);
        EXPECT_EQ(animation.isPlaying(), c.playing);
    }
}

TEST_F(Anim_Playback, SpeedAndNormalisedTimeMoveTheState)
{
    Animation& animation = Animated("Walker");
    animation.AddClip(AddToLibrary(Slide("walk", WrapMode::Loop)), "walk");
    animation.Play("walk");
    animation["walk"]->speed = -0.5F;
    // One frame then moves the state by 0.25 s * -0.5 = -0.125 of the one-second clip, from 0.75
    // to 0.625.
    animation["walk"]->SetNormalizedTime(0.75F);
    engine.Step();
    EXPECT_FLOAT_EQ(animation["walk"]->normalizedTime(), 0.625F);
    EXPECT_FLOAT_EQ(X(animation), 0.625F) << "a negative speed plays backwards";
}

TEST_F(Anim_Playback, CrossFadeBlendsByWeightAndStopsTheFadedState)
{
    Animation& animation = Animated("Guard");
    // Both clips hold still, idle at x = 0 and run at x = 10, so the blended x shows the weights
    // directly: 0.5 * 0 + 0.5 * 10 = 5, wherever each loop happens to be.
    animation.AddClip(AddToLibrary(Slide("idle", WrapMode::Loop, 0.0F, 0.0F)), "idle");
    animation.AddClip(AddToLibrary(Slide("run", WrapMode::Loop, 10.0F, 10.0F)), "run");
    animation.Play("idle");
    engine.Step();
    ASSERT_TRUE(animation.CrossFade("run", 1.0F));
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(animation["idle"]->weight, 0.5F);
    EXPECT_FLOAT_EQ(animation["run"]->weight, 0.5F);
    EXPECT_FLOAT_EQ(X(animation), 5.0F);

    // This completes the one-second fade. The faded state has to be stopped, not just left playing
    // at weight zero.
    engine.RunFor(0.5);
    EXPECT_FALSE(animation.IsPlaying("idle"));
    EXPECT_TRUE(animation.IsPlaying("run"));
    EXPECT_FLOAT_EQ(X(animation), 10.0F);

    // Playing the lash stops the run, and the queued fade must wait for the lash to end. The clip
    // takes 1 s, so 1.25 s of frames goes just past its end. A looping clip would not do here, as
    // it never comes to an end.
    animation.AddClip(AddToLibrary(Slide("lash", WrapMode::Once)), "lash");
    animation.Play("lash");
    animation.CrossFadeQueued("run", 0.0F);
    EXPECT_FALSE(animation.IsPlaying("run"));
    engine.RunFor(1.25);
    EXPECT_TRUE(animation.IsPlaying("run")) << "the queued fade starts once the lash is over";
}

TEST_F(Anim_Playback, EventsFireOncePerPassOnTheirOwnObject)
{
    // Both objects play this one clip from the same moment, so an event stored on the clip and not
    // on the instance would show up as steps on the other object.
    AnimationClip& walk = AddToLibrary(Slide("walk", WrapMode::Loop));
    Animation& zombie = Animated("Zombie");
    Animation& other = Animated("Other");
    for (Animation* animation : {&zombie, &other}) {
        animation->AddClip(walk, "walk");
        animation->Play("walk");
    }
    // Two seconds are two passes, so the doubled event gives 2 steps, not 4. Boom throws at 0.75
    // s, before the second Step at 1.5 s, so the count also shows that an exception in a receiver
    // is logged and does not end playback.
    zombie.AddEvent("walk", 0.5F, "Step");
    zombie.AddEvent("walk", 0.5F, "Step");
    zombie.AddEvent("walk", 0.75F, "Boom");
    zombie.AddEvent("walk", 0.25F, "Vanish");

    // The capture has to exist before the frames run, since the messages are logged while events
    // fire.
    ScopedLogCapture log;
    engine.RunFor(2.0);
    EXPECT_EQ(zombie.GetComponent<Receiver>()->steps, 2) << "the same (time, method) is kept once";
    EXPECT_EQ(other.GetComponent<Receiver>()->steps, 0) << "events belong to the instance they were added to";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Receiver.Boom: boom"));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Animation event 'Vanish' on 'Zombie' has no receiver"));

    Animation& swing = Animated("Swing");
    swing.AddClip(AddToLibrary(Slide("swing", WrapMode::PingPong)), "swing");
    swing.Play("swing");
    // A full ping-pong round takes 2 s. The event at 0.25 is passed at 0.25 s going out and at
    // 1.75 s coming back, and the one at 0 is due at the start and again at 2 s.
    swing.AddEvent("swing", 0.25F, "Step");
    swing.AddEvent("swing", 0.0F, "Step");
    engine.RunFor(2.0);
    EXPECT_EQ(swing.GetComponent<Receiver>()->steps, 4) << "0.25 out and back, and the start at 0 and 2 s";
}

TEST_F(Anim_Playback, EverythingStandsStillAtTimeScaleZero)
{
    Animation& animation = Animated("Fan");
    animation.AddClip(AddToLibrary(Slide("spin", WrapMode::Loop)), "spin");
    animation.Play("spin");
    animation.AddEvent("spin", 0.5F, "Step");
    engine.Step();
    // The state stands at 0.25 here, short of the event at 0.5. Frames still run at scale zero,
    // but they must neither move the pose nor reach the event. Afterwards one normal frame goes on
    // from 0.25 to 0.5, with no jump for the time spent frozen.
    engine.time().SetTimeScale(0.0F);
    engine.RunFor(2.0);
    EXPECT_FLOAT_EQ(X(animation), 0.25F);
    EXPECT_EQ(animation.GetComponent<Receiver>()->steps, 0);
    engine.time().SetTimeScale(1.0F);
    engine.Step();
    EXPECT_FLOAT_EQ(X(animation), 0.5F);
}

// Paths are relative to the animated object, and the empty one is that object itself. DoorSlide
// gives no length and takes it from its last key, 1 s, while DoorShut has a single key at 0 and
// states its length of 2 s. DoorSlide's event lies exactly on the end of the clip.
constexpr const char* doorData = R"({
    "clips": [
        {"name": "DoorSlide", "curves": [
            {"path": "Leaf", "property": "position", "keys": [
                {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1.5, 0, 0]}]}],
         "events": [{"time": 1, "method": "Step"}]},
        {"name": "LeverPull", "wrapMode": "ClampForever", "curves": [
            {"path": "", "property": "rotation", "keys": [
                {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}]}]},
        {"name": "DoorShut", "length": 2, "curves": [
            {"path": "Leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}
    ],
    "controllers": [
        {"name": "door1", "states": [{"name": "Door1Close", "clip": "DoorShut"}, {"name": "Door1Open", "clip": "DoorSlide"}]}
    ]
})";

TEST_F(Anim_Playback, ADoorSlidesAndALeverTurnsFromData)
{
    ASSERT_TRUE(module.library().LoadText(doorData, "animations/doors.json").empty());
    SceneBuilder build(engine.scenes());
    // The object is built inactive so that the clip name and the Leaf child are in place before
    // activation starts playback. The door plays by itself once active; the lever has that
    // switched off and waits for Play.
    build.Object("Door").Inactive().Add<Receiver>();
    auto& door = build.Add<Animation>();
    door.clip = "DoorSlide";
    build.Child("Leaf");
    build.Object("Lever").Inactive();
    auto& lever = build.Add<Animation>();
    lever.clips = {"LeverPull"};
    lever.playAutomatically = false;
    door.gameObject().SetActive(true);
    lever.gameObject().SetActive(true);
    lever.Play("LeverPull");

    // Half a second past the door's end: it has stopped but keeps its last pose. The lever reached
    // 90 degrees at 0.5 s and holds it.
    engine.RunFor(1.5);
    EXPECT_FLOAT_EQ(door.transform().Find("Leaf")->localPosition().x, 1.5F);
    EXPECT_EQ(door.GetComponent<Receiver>()->steps, 1) << "the event at the very end fires once";
    EXPECT_FALSE(door.isPlaying());
    EXPECT_NEAR(lever.transform().localEulerAngles().x, 90.0F, 1e-3F);
}

TEST_F(Anim_Playback, AnAnimatorPlaysNamedStatesAtANormalisedTime)
{
    ASSERT_TRUE(module.library().LoadText(doorData, "animations/doors.json").empty());
    SceneBuilder build(engine.scenes());
    build.Object("Door").Inactive().Add<Receiver>();
    auto& animator = build.Add<Animator>();
    animator.controller = "door1";
    build.Child("Leaf");
    animator.gameObject().SetActive(true);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Door1Close")) << "it starts in the first state";
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 2.0F);

    // Starting half way, 1 s of a one-second clip brings the time to 0.5 + 1.0 = 1.5. The event at
    // 1 is crossed once on the way.
    ASSERT_TRUE(animator.Play("Door1Open", 0, 0.5F));
    engine.RunFor(1.0);
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Door1Open");
    EXPECT_FLOAT_EQ(info.length, 1.0F);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5F) << "the time goes on past the end";
    EXPECT_FLOAT_EQ(animator.transform().Find("Leaf")->localPosition().x, 1.5F) << "and the last pose holds";
    EXPECT_EQ(animator.GetComponent<Receiver>()->steps, 1);

    // Speed 2 makes the quarter-second frame count as 0.5 s, which is 0.25 of the two-second clip.
    animator.speed = 2.0F;
    animator.Play("Door1Close", 0, 0.0F);
    engine.Step();
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25F);

    // Door1Close is also the controller's first state, so its name alone would not reveal a
    // restart. The time still being 0.25 at the end of the test does.
    const Handle<AnimatorController> door1 = animator.runtimeAnimatorController();
    animator.SetRuntimeAnimatorController(door1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Door1Close")) << "the same controller changes nothing";
    EXPECT_TRUE(animator.runtimeAnimatorController() ==
                Handle<AnimatorController>(module.library().FindController("door1")));

    engine.time().SetTimeScale(0.0F);
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25F);
}

// The module looks for what it animates again only after something was enabled or disabled or the hierarchy
// changed: whatever comes into play later moves from its first frame, in hierarchy order.
TEST_F(Anim_Playback, WhatComesLaterMovesInHierarchyOrder)
{
    AnimationClip& slide = AddToLibrary(Slide("slide", WrapMode::Loop));
    const auto playing = [&slide](Animation& animation) {
        animation.AddClip(slide, "slide");
        animation.Play("slide");
    };
    Animation& first = Animated("First");
    Animation& second = Animated("Second");
    playing(first);
    playing(second);
    engine.Step();

    // Started but disabled, and below started on an inactive object: both must keep the request to
    // play without moving, then begin at 0.25 on the first frame after they are switched on.
    Animation& disabled = Animated("Disabled");
    playing(disabled);
    disabled.SetEnabled(false);
    SceneBuilder build(engine.scenes());
    build.Object("Inactive").Inactive();
    Animation& inactive = build.Add<Animation>();
    playing(inactive);
    GameObject& bare = build.Object("Bare").current();
    engine.Step();
    EXPECT_FLOAT_EQ(X(disabled), 0.0F);
    EXPECT_FLOAT_EQ(X(inactive), 0.0F);

    disabled.SetEnabled(true);
    engine.Step();
    EXPECT_FLOAT_EQ(X(disabled), 0.25F) << "enabled";
    inactive.gameObject().SetActive(true);
    engine.Step();
    EXPECT_FLOAT_EQ(X(inactive), 0.25F) << "activated";
    // The object has been active for several frames, so here only the new component can make the
    // module look again.
    Animation& added = bare.AddComponent<Animation>();
    playing(added);
    engine.Step();
    EXPECT_FLOAT_EQ(X(added), 0.25F) << "added";
    // Five frames have run since the first two started: 1.25 s, which is 0.25 into the second
    // pass.
    EXPECT_FLOAT_EQ(X(first), 0.25F) << "the loop went round";

    // Events due in the same frame fire in hierarchy order, and a new parent changes it.
    first.AddEvent("slide", 0.9F, "Note");
    // Both loops stand at 0.25, so they pass 0.9 in the same frame and once in each of the two
    // runs below.
    second.AddEvent("slide", 0.9F, "Note");
    first.gameObject().AddComponent<Noter>();
    second.gameObject().AddComponent<Noter>();
    engine.RunFor(1.0);
    // With First now below Second, the parent is visited before its child, which turns the order
    // round in the second run.
    first.transform().SetParent(&second.transform());
    engine.RunFor(1.0);
    EXPECT_EQ(Noter::Order(), (std::vector<std::string>{"First", "Second", "Second", "First"}));
}

TEST(Anim_Library, BrokenDataIsReportedWithItsPlace)
{
    struct Case {
        const char* name;
        const char* text;
        const char* object;
        const char* field;
    };
    // Each text has exactly one mistake. The expected field is the path to it inside the named
    // object, with indexes from zero: keys[1] is the second key, whose time 0 comes after 1. Text
    // that can't be parsed has neither object nor field to name.
    const Case cases[] = {
        {"unknown key", R"({"clips": [{"name": "A", "speed": 2}]})", "A", "speed"},
        {"bad wrap mode", R"({"clips": [{"name": "A", "wrapMode": "Bounce"}]})", "A", "wrapMode"},
        {"keys out of order", R"({"clips": [{"name": "A", "curves": [{"property": "scale", "keys": [
            {"time": 1, "value": [1, 1, 1]}, {"time": 0, "value": [0, 0, 0]}]}]}]})",
         "A", "curves[0].keys[1].time"},
        {"bad value", R"({"clips": [{"name": "A", "curves": [{"property": "position", "keys": [
            {"time": 0, "value": [1, 1]}]}]}]})",
         "A", "curves[0].keys[0]"},
        {"unknown clip", R"({"controllers": [{"name": "door", "states": [{"name": "Open", "clip": "Nope"}]}]})", "door",
         "states[0]"},
        {"not JSON", "{", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new library for each case keeps the counts below free of earlier loads. They must be
        // zero: a clip or controller with a mistake is left out, not kept in part.
        AnimationLibrary library;
        const auto problems = library.LoadText(c.text, "animations/bad.json");
        ASSERT_EQ(problems.size(), 1U);
        EXPECT_EQ(problems[0].file, "animations/bad.json");
        EXPECT_EQ(problems[0].objectPath, c.object);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_EQ(library.clipCount() + library.controllerCount(), 0);
    }
    ComponentRegistry registry;
    ASSERT_TRUE(RegisterAnimationComponents(registry).ok());
    EXPECT_NE(registry.Find("Animation"), nullptr);
    EXPECT_NE(registry.Find("Animator"), nullptr);
}

} // namespace
} // namespace facility::test
