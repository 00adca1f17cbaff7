/*
 * Checks which engine calls a component receives, in what order and on which frame. Probes write a
 * line such as "T.Awake" to a journal, which tests empty before the action of interest and compare
 * afterwards; a hook lets them create objects, read the time or throw inside a call. Awake,
 * OnEnable and OnDisable are expected during the action itself, while Start and the per-frame
 * calls need an engine step. A separate test reads from the type descriptions which per-frame
 * calls a class defines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

using Journal = std::vector<std::string>;

class Scene_Lifecycle : public ProbeTest {};

// Types that define some of the per-frame calls, themselves or through a base between them and Behaviour.
class Idle final : public Behaviour {
    FACILITY_COMPONENT(Idle)
};
// Not final, because the next type derives from it to inherit the late call.
class LateOnly : public Behaviour {
    FACILITY_COMPONENT(LateOnly)

protected:
    void LateUpdate() override {}
};
// Defines the fixed step itself and gets LateUpdate from its base, so its description must combine
// both levels.
class LateAndFixed final : public LateOnly {
    FACILITY_COMPONENT(LateAndFixed)

private:
    void FixedUpdate() override {}
};

const ComponentType& Idle::StaticType()
{
    static const ComponentType type = ComponentType::Define<Idle>("Idle");
    return type;
}
const ComponentType& LateOnly::StaticType()
{
    static const ComponentType type = ComponentType::Define<LateOnly>("LateOnly");
    return type;
}
const ComponentType& LateAndFixed::StaticType()
{
    static const ComponentType type = ComponentType::Define<LateAndFixed>("LateAndFixed");
    return type;
}

// Needs no engine or fixture, since the answer belongs to the type and not to an instance.
TEST(Scene_PhaseCalls, ATypeIsCalledInThePhasesItOrABaseDefines)
{
    struct Case {
        const char* name;
        const ComponentType& type;
        PhaseCalls expected;
    };
    // Expected values are in the order fixed step, update, late update. Transform stands for
    // components that are not behaviours and so take no per-frame calls.
    const Case cases[] = {
        {"all three", Probe::StaticType(), {true, true, true}},
        {"all three from its base", EarlyProbe::StaticType(), {true, true, true}},
        {"none", Idle::StaticType(), {false, false, false}},
        {"late only", LateOnly::StaticType(), {false, false, true}},
        {"its own fixed step and its base's late call", LateAndFixed::StaticType(), {true, false, true}},
        {"not a behaviour", Transform::StaticType(), {false, false, false}},
    };
    for (const Case& c : cases) {
        const PhaseCalls& calls = c.type.phaseCalls();
        EXPECT_EQ(calls.fixedUpdate, c.expected.fixedUpdate) << c.name;
        EXPECT_EQ(calls.update, c.expected.update) << c.name;
        EXPECT_EQ(calls.lateUpdate, c.expected.lateUpdate) << c.name;
    }
}

// The calls made inside one action on a parent "T" with a child "C", each with a probe.
TEST_F(Scene_Lifecycle, CallsRunInsideTheActionParentsFirst)
{
    // The action receives the scene manager and both objects as arguments, because they are made
    // anew for each case and do not exist when the table is written.
    struct Case {
        const char* name;
        bool asTemplate;
        std::function<void(SceneManager&, GameObject& parent, GameObject& child)> act;
        Journal expected;
    };
    const Case cases[] = {
        {"instantiating an active template wakes and enables the copy",
         true,
         [](SceneManager& s, GameObject& t, GameObject&) { s.Instantiate(t); },
         {"T(Clone).Awake", "T(Clone).OnEnable", "C.Awake", "C.OnEnable"}},
        {"an inactive template gives a sleeping copy",
         true,
         [](SceneManager& s, GameObject& t, GameObject&) {
             // The template's own active flag is copied, so the copy starts asleep and even its
             // child gets no Awake.
             t.SetActive(false);
             s.Instantiate(t);
         },
         {}},
        {"the sleeping copy wakes when it is shown",
         true,
         [](SceneManager& s, GameObject& t, GameObject&) {
             t.SetActive(false);
             s.Instantiate(t).SetActive(true);
         },
         {"T(Clone).Awake", "T(Clone).OnEnable", "C.Awake", "C.OnEnable"}},
        {"a disabled component wakes but is not enabled",
         true,
         [](SceneManager& s, GameObject& t, GameObject&) {
             // The switch belongs to one component: the parent's probe wakes without OnEnable,
             // while the child's probe gets both calls.
             t.GetComponent<Probe>()->SetEnabled(false);
             s.Instantiate(t);
         },
         {"T(Clone).Awake", "C.Awake", "C.OnEnable"}},
        {"hiding the parent disables parent then child",
         false,
         [](SceneManager&, GameObject& t, GameObject&) { t.SetActive(false); },
         {"T.OnDisable", "C.OnDisable"}},
        {"showing it again enables them without a second Awake",
         false,
         [](SceneManager&, GameObject& t, GameObject&) {
             t.SetActive(false);
             t.SetActive(true);
         },
         {"T.OnDisable", "C.OnDisable", "T.OnEnable", "C.OnEnable"}},
        {"a hidden child stays out when its parent is shown",
         false,
         [](SceneManager&, GameObject& t, GameObject& c) {
             // The child is already out when the parent is hidden, so it gets no second OnDisable,
             // and its own flag keeps it out when the parent returns.
             c.SetActive(false);
             t.SetActive(false);
             t.SetActive(true);
         },
         {"C.OnDisable", "T.OnDisable", "T.OnEnable"}},
        {"the enabled switch toggles one component",
         false,
         [](SceneManager&, GameObject&, GameObject& c) {
             c.GetComponent<Probe>()->SetEnabled(false);
             c.GetComponent<Probe>()->SetEnabled(true);
         },
         {"C.OnDisable", "C.OnEnable"}},
        {"moving a child under a hidden object disables it",
         false,
         [](SceneManager& s, GameObject&, GameObject& c) {
             // The new parent has no probe and adds no lines of its own. The child's own flag is
             // unchanged; it is disabled because an object above it is hidden.
             GameObject& hidden = s.CreateObject("Hidden");
             hidden.SetActive(false);
             c.transform().SetParent(&hidden.transform());
         },
         {"C.OnDisable"}},
        {"adding a component to an active object wakes it at once",
         false,
         [](SceneManager&, GameObject&, GameObject& c) { c.AddComponent<Probe>(); },
         {"C.Awake", "C.OnEnable"}},
        {"adding to a hidden object waits for it to be shown",
         false,
         [](SceneManager&, GameObject&, GameObject& c) {
             // Both probes sit on "C" and log under that name. On showing, the old one only gets
             // OnEnable, then the new one gets its first Awake and OnEnable.
             c.SetActive(false);
             c.AddComponent<Probe>();
             c.SetActive(true);
         },
         {"C.OnDisable", "C.OnEnable", "C.Awake", "C.OnEnable"}},
    };
    for (const auto& c : cases) {
        // A new engine for each case keeps objects left by one action, such as clones, out of the
        // next.
        HeadlessEngine fresh;
        SceneBuilder builder(fresh.scenes());
        if (c.asTemplate) {
            builder.Template("T");
        } else {
            builder.Object("T");
        }
        builder.Add<Probe>();
        // The builder now points at the child, so the parent is reached through the child's
        // transform below.
        GameObject& child = builder.Child("C").current();
        builder.Add<Probe>();
        GameObject& parent = child.transform().parent()->gameObject();
        // Drops what building the objects recorded, so that only the calls made inside the action
        // are compared.
        TakeJournal();
        c.act(fresh.scenes(), parent, child);
        EXPECT_EQ(TakeJournal(), c.expected) << c.name;
    }
}

TEST_F(Scene_Lifecycle, StartRunsNextFrameAndSeesFieldsSetAfterInstantiate)
{
    GameObject& door = build.Template("Door").current();
    build.Add<Probe>();
    Probe& copy = *scenes.Instantiate(door).GetComponent<Probe>();
    // Set after Instantiate returns but before the first step. Start must see it, which is what
    // lets a caller configure a fresh copy.
    copy.value = 7;
    // The probe holds -1 until Start runs, then the value Start found.
    EXPECT_EQ(copy.valueAtStart, -1) << "Start must not run inside Instantiate";
    TakeJournal();

    engine.Step();
    EXPECT_EQ(copy.valueAtStart, 7);
    EXPECT_EQ(TakeJournal(), (Journal{"Door(Clone).Start", "Door(Clone).FixedUpdate", "Door(Clone).Update",
                                      "Door(Clone).LateUpdate"}));
}

TEST_F(Scene_Lifecycle, ObjectsMadeDuringStartStartInTheSamePhaseAfterTheOthers)
{
    build.Object("A").Add<Probe>();
    build.Object("B").Add<Probe>();
    Probe::Hook() = [this](Probe& probe, std::string_view call) {
        if (call == "Start" && probe.name() == "A") {
            // Awake and OnEnable run at once, nested inside A's Start, but the new probe's Start
            // waits its turn behind B's.
            scenes.CreateObject("Late").AddComponent<Probe>();
        }
    };
    TakeJournal();
    engine.Step();
    const Journal journal = TakeJournal();
    // Five entries cover the whole start phase: three Starts and the late object's two waking
    // calls. The frame's update calls come after them and are cut off.
    const Journal starts(journal.begin(), journal.begin() + 5);
    EXPECT_EQ(starts, (Journal{"A.Start", "Late.Awake", "Late.OnEnable", "B.Start", "Late.Start"}));
}

TEST_F(Scene_Lifecycle, ADisabledComponentStartsOnTheFirstFrameAfterItIsEnabled)
{
    Probe& probe = build.Object("P").Add<Probe>();
    probe.SetEnabled(false);
    engine.RunFor(0.1);
    EXPECT_EQ(probe.valueAtStart, -1);
    probe.SetEnabled(true);
    EXPECT_EQ(probe.valueAtStart, -1);
    engine.Step();
    // Start found the field's default of 0, which differs from the -1 that means it has not run.
    // The single update shows that the same step also updated the probe.
    EXPECT_EQ(probe.valueAtStart, 0);
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(Scene_Lifecycle, UpdatesNeedEnabledAndActiveAndGoOnAtTimeScaleZero)
{
    Probe& probe = build.Object("P").Add<Probe>();
    engine.Step();
    probe.SetEnabled(false);
    engine.Step();
    probe.SetEnabled(true);
    probe.gameObject().SetActive(false);
    engine.Step();
    probe.gameObject().SetActive(true);
    // Of the three steps only the first counts: in the second the component was disabled and in
    // the third its object was hidden. Switching them back on does not update by itself.
    EXPECT_EQ(probe.updates, 1);

    engine.time().SetTimeScale(0.0F);
    TakeJournal();
    // Starts at a value the test does not expect, so the 0 checked below proves that Update ran
    // and read the time.
    float deltaSeen = -1.0F;
    Probe::Hook() = [&](Probe&, std::string_view call) {
        if (call == "Update") {
            deltaSeen = engine.time().deltaTime();
        }
    };
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"P.Update", "P.LateUpdate"})) << "no fixed steps at time scale 0";
    EXPECT_EQ(deltaSeen, 0.0F);
}

TEST_F(Scene_Lifecycle, UpdateOrderIsTypeOrderThenCreationOrder)
{
    build.Object("First").Add<Probe>();
    // The two types are created alternately, so plain creation order would give a different result
    // from the one expected.
    build.Object("Second").Add<EarlyProbe>();
    build.Object("Third").Add<Probe>();
    build.Object("Fourth").Add<EarlyProbe>();
    // Gets the Starts out of the way, so the journal of the next step holds ordinary frame calls.
    engine.Step();
    TakeJournal();
    engine.Step();
    Journal updates;
    for (const auto& line : TakeJournal()) {
        // The dot matters: "First.LateUpdate" and "First.FixedUpdate" also end in "Update", but
        // not in ".Update".
        if (line.ends_with(".Update")) {
            updates.push_back(line);
        }
    }
    EXPECT_EQ(updates, (Journal{"Second.Update", "Fourth.Update", "First.Update", "Third.Update"}));
}

TEST_F(Scene_Lifecycle, AnExceptionInOneCallIsLoggedAndTheOthersRun)
{
    ScopedLogCapture log;
    build.Object("Bad").Add<Probe>();
    build.Object("Good").Add<Probe>();
    // Throws in two phases, on the first frame and again on the second, so both the start phase
    // and the repeated update are covered.
    Probe::Hook() = [](Probe& probe, std::string_view call) {
        if (probe.name() == "Bad" && (call == "Start" || call == "Update")) {
            throw std::runtime_error("boom in " + std::string(call));
        }
    };
    TakeJournal();
    engine.Step();
    engine.Step();
    // The log names the component's type and the call, not the object, so the text begins with
    // "Probe" and not "Bad".
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Probe.Start: boom in Start"));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Probe.Update: boom in Update"));
    const Journal journal = TakeJournal();
    // The call is in the journal even though it threw. Two updates in two steps mean that neither
    // the failed Start nor the first failed Update took the component out of the loop.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Bad.Update"), 2) << "a Start that threw still counts";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Good.Update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Good.LateUpdate"), 2);
}

} // namespace
} // namespace facility::test
