/*
 * Tests what a behaviour can schedule: timed calls by method name and coroutine routines. Timer
 * stamps its calls with the frame number, the tests schedule work on it and step a headless
 * engine, and the stamps show when each call ran. Frames last 0.02 s unless Step is given another
 * length, so frame n falls at n * 0.02 s and a delay of 0.1 s ends in frame 5. The later tests
 * cover pausing, cancelling, destruction and exceptions for both kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Behaviour.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

// Writes down the frame of every timed call and routine step it gets.
class Timer final : public Behaviour {
    FACILITY_COMPONENT(Timer)

    std::vector<std::string> calls; // "<method>@<frame>"
    // Runs of Chain still to come, the current one included.
    int chainLeft = 0;
    int ticks = 0;

    void Tick() { Record("Tick"); }
    void Tock() { Record("Tock"); }
    void Boom()
    {
        Record("Boom");
        throw std::runtime_error("boom");
    }
    // Schedules itself again with no delay, from inside the timed-call phase.
    void Chain()
    {
        Record("Chain");
        // Starting from 3, the counter goes to 2 and 1, which schedule again, and then to 0, which
        // does not: three runs in all.
        if (--chainLeft > 0) {
            Invoke("Chain", 0.0);
        }
    }
    void Mark() { Record("Mark"); }

    Routine Explode()
    {
        // Puts the throw into a later engine step instead of the code that starts the routine.
        co_await NextFrame();
        throw std::runtime_error("routine boom");
    }
    Routine CountFrames() { return CountInto(ticks); }
    // Static and counting into a reference, so a test can keep the count in a local and still read
    // it after the Timer is destroyed. The counter must outlive the routine's last step.
    static Routine CountInto(int& counter)
    {
        for (;;) {
            co_await NextFrame();
            ++counter;
        }
    }

private:
    // Work done before the first Step is stamped with frame 0.
    void Record(const std::string& method) { calls.push_back(method + "@" + std::to_string(time().frameCount())); }
};

const ComponentType& Timer::StaticType()
{
    // Invoke finds a method by the name registered here; an unknown name is logged as an error and
    // schedules nothing.
    static const ComponentType type = ComponentType::Define<Timer>("Timer")
                                          .Method("Tick", &Timer::Tick)
                                          .Method("Tock", &Timer::Tock)
                                          .Method("Boom", &Timer::Boom)
                                          .Method("Chain", &Timer::Chain);
    return type;
}

using Calls = std::vector<std::string>;

class Scene_TimedCalls : public ::testing::Test {
protected:
    HeadlessEngine engine; // 0.02 s frames
    SceneBuilder build{engine.scenes()};
    // Declared last because it is made with build and engine. The scene owns the object, so after
    // Destroy and a Step the reference must not be used.
    Timer& timer = build.Object("Timer").Add<Timer>();
};

TEST_F(Scene_TimedCalls, FireOnScaledTimeAtMostOncePerFrame)
{
    struct Case {
        const char* name;
        std::function<void(Timer&)> schedule;
        int frames;
        Calls expected;
    };
    // The series of 0.05 s is due at 0, 0.05, 0.10, 0.15 and 0.20 s, and the first frames to reach
    // these times are 1, 3, 5, 8 and 10. Counting each period from the frame that fired last would
    // differ at once: 0.02 + 0.05 = 0.07 s puts the second call in frame 4.
    const Case cases[] = {
        {"a delay counts from the frame it was made in", [](Timer& t) { t.Invoke("Tick", 0.1); }, 8, {"Tick@5"}},
        {"no delay fires in this frame's phase", [](Timer& t) { t.Invoke("Tick", 0.0); }, 3, {"Tick@1"}},
        {"repeating keeps a drift-free schedule",
         [](Timer& t) { t.InvokeRepeating("Tick", 0.0, 0.05); },
         10,
         {"Tick@1", "Tick@3", "Tick@5", "Tick@8", "Tick@10"}},
        {"a period of 0 fires once per frame",
         [](Timer& t) { t.InvokeRepeating("Tick", 0.0, 0.0); },
         3,
         {"Tick@1", "Tick@2", "Tick@3"}},
        {"calls of the same name stay apart",
         [](Timer& t) {
             // Once per frame is a limit for each scheduled call, not for the name: both calls are
             // due at 0.04 s and run in frame 2.
             t.Invoke("Tick", 0.04);
             t.Invoke("Tick", 0.04);
         },
         3,
         {"Tick@2", "Tick@2"}},
        {"a call scheduled inside the phase waits for the next frame",
         [](Timer& t) {
             // Each run schedules the next with no delay. If new calls joined the phase that is
             // running, all three would carry frame 1.
             t.chainLeft = 3;
             t.Invoke("Chain", 0.0);
         },
         5,
         {"Chain@1", "Chain@2", "Chain@3"}},
        {"a repeating call whose target throws stays scheduled",
         [](Timer& t) { t.InvokeRepeating("Boom", 0.0, 0.02); },
         2,
         {"Boom@1", "Boom@2"}},
    };
    for (const auto& c : cases) {
        // Keeps the error that Boom causes out of the test's output.
        ScopedLogCapture log;
        // A new engine starts its frame count again, so the expected stamps can count from 1.
        HeadlessEngine fresh;
        Timer& t = SceneBuilder(fresh.scenes()).Object("T").Add<Timer>();
        c.schedule(t);
        for (int i = 0; i < c.frames; ++i) {
            fresh.Step();
        }
        EXPECT_EQ(t.calls, c.expected) << c.name;
    }
}

TEST_F(Scene_TimedCalls, DueCallsRunByDueTimeThenSchedulingOrderAndCatchUpOnePerFrame)
{
    timer.Invoke("Tock", 0.05);
    timer.Invoke("Tick", 0.03);
    timer.Invoke("Tock", 0.03);
    timer.InvokeRepeating("Mark", 0.0, 0.1);
    timer.CancelInvoke("Mark"); // and a fresh series instead
    // One frame long enough to make the three calls due together. The two at 0.03 s come before
    // the one at 0.05 s, though that was scheduled first, and between themselves keep the order
    // they were made in.
    engine.Step(0.3);
    EXPECT_EQ(timer.calls, (Calls{"Tick@1", "Tock@1", "Tock@1"}));

    timer.calls.clear();
    // Frame 2 moves the clock on by about 0.333 s, enough for the firings at 0, 0.1, 0.2 and 0.3 s
    // of the series. The fifth is no leftover: it is due at 0.4 s, and frame 6 lies at about 0.333
    // + 4 * 0.02 = 0.413 s. The throws do not end the series.
    timer.InvokeRepeating("Boom", 0.0, 0.1);
    ScopedLogCapture log;
    engine.Step(1.0); // counts for a third of a second: the series falls three firings behind
    engine.Step();
    engine.Step();
    engine.Step();
    engine.Step();
    // Four firings were due in frame 2 (at 0.02, 0.12, 0.22 and 0.32 s); they come one per frame.
    EXPECT_EQ(timer.calls, (Calls{"Boom@2", "Boom@3", "Boom@4", "Boom@5", "Boom@6"}));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Timer.Boom: boom"));
}

TEST_F(Scene_TimedCalls, HeldWhileTheObjectIsInactiveAndKeptWhileDisabled)
{
    timer.Invoke("Tick", 0.1);
    timer.Invoke("Tock", 0.04);
    timer.SetEnabled(false);
    // Two frames: Tock's 0.04 s are over, and Tick has 0.1 - 0.04 = 0.06 s left.
    engine.RunFor(0.04);
    EXPECT_EQ(timer.calls, (Calls{"Tock@2"})) << "a disabled component keeps its calls";
    timer.gameObject().SetActive(false);
    // Fifty frames, 3 to 52, in which Tick's remaining time must not run down. The next three, 53
    // to 55, use up the 0.06 s.
    engine.RunFor(1.0);
    EXPECT_TRUE(timer.IsInvoking("Tick"));
    timer.gameObject().SetActive(true);
    engine.RunFor(0.06);
    EXPECT_EQ(timer.calls, (Calls{"Tock@2", "Tick@55"})) << "the 0.06 s left resume after 50 held frames";
}

TEST_F(Scene_TimedCalls, CancelIsInvokingAndDestruction)
{
    ScopedLogCapture log;
    timer.Invoke("Tick", 1.0);
    timer.InvokeRepeating("Tock", 1.0, 1.0);
    timer.Invoke("Nothing", 1.0);
    // The unknown name is reported when the call is made, not when it would be due.
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Timer.Invoke: there is no method named 'Nothing'"));
    EXPECT_FALSE(timer.IsInvoking("Nothing"));
    EXPECT_TRUE(timer.IsInvoking("Tick"));
    timer.CancelInvoke("Tick");
    EXPECT_FALSE(timer.IsInvoking("Tick"));
    EXPECT_TRUE(timer.IsInvoking());
    timer.CancelInvoke();
    EXPECT_FALSE(timer.IsInvoking());

    timer.Invoke("Tick", 0.0);
    // No Step follows: the object is only marked here, so timer may still be asked.
    engine.scenes().Destroy(timer.gameObject());
    EXPECT_FALSE(timer.IsInvoking()) << "marking for destruction cancels";
}

// What a behaviour still has scheduled is kept across calls that fired, were cancelled or ended, so cancelling,
// stopping and destruction still reach whatever it scheduled later, and never reach another behaviour's.
TEST_F(Scene_TimedCalls, CancellingReachesWhatWasScheduledAfterEarlierCallsEnded)
{
    // A second behaviour with a call and a routine of its own, left alone to the end to show that
    // cancelling on timer does not reach it.
    Timer& other = build.Object("Other").Add<Timer>();
    other.Invoke("Tock", 1.0);
    int otherTicks = 0;
    other.StartCoroutine(Timer::CountInto(otherTicks));

    timer.Invoke("Tick", 0.0);
    timer.Invoke("Tock", 0.0);
    // Cancelled while Tick, scheduled just before it, stays and fires. One call thus ends by
    // firing and one by cancelling before the next is scheduled.
    timer.CancelInvoke("Tock");
    engine.Step();
    EXPECT_EQ(timer.calls, (Calls{"Tick@1"}));
    EXPECT_FALSE(timer.IsInvoking()) << "the call that fired and the cancelled one are gone";

    timer.Invoke("Tick", 0.04);
    timer.CancelInvoke();
    engine.RunFor(0.1);
    EXPECT_EQ(timer.calls, (Calls{"Tick@1"})) << "a call scheduled after the first ones fired is cancelled";

    // Stopping the first routine before starting the second leaves one counter running, so the
    // next frame adds 1 and not 2.
    const RoutineHandle first = timer.StartCoroutine(timer.CountFrames());
    timer.StopCoroutine(first);
    timer.StartCoroutine(timer.CountFrames());
    engine.Step();
    EXPECT_EQ(timer.ticks, 1);
    timer.StopAllCoroutines();
    engine.Step();
    EXPECT_EQ(timer.ticks, 1) << "a routine started after one was stopped is stopped too";

    timer.InvokeRepeating("Tick", 0.0, 0.02);
    int afterDestroy = 0;
    timer.StartCoroutine(Timer::CountInto(afterDestroy));
    // A repeating call and a routine, both started after others had ended, are pending here.
    // Destroying the object must end them both.
    engine.scenes().Destroy(timer.gameObject());
    EXPECT_FALSE(timer.IsInvoking()) << "destruction ends what was scheduled last";
    engine.Step();
    // Read from a local, as the Timer may be gone after the Step.
    EXPECT_EQ(afterDestroy, 0);

    EXPECT_TRUE(other.IsInvoking("Tock")) << "the other behaviour keeps its call";
    // One step before the first cancelled wait, five in RunFor(0.1) and three single ones after it
    // make nine. The Tock due at 1.0 s is still far off at 9 * 0.02 = 0.18 s.
    EXPECT_EQ(otherTicks, 9) << "and its routine, a step each frame";
}

class Scene_Routines : public Scene_TimedCalls {};

TEST_F(Scene_Routines, EachWaitResumesWhenItShould)
{
    struct Case {
        const char* name;
        float timeScale;
        // A plain function pointer takes only lambdas without captures. The captures of a
        // coroutine lambda live in the lambda object and not in the coroutine, so what a routine
        // needs comes in as parameters, which the coroutine keeps.
        Routine (*routine)(Timer&, bool&, std::shared_ptr<AsyncRequest>);
        Calls expected; // over 8 frames of 0.02 s; the flag and the request turn true before frame 4
    };
    // A wait of 0 seconds still costs a frame, hence Mark@5 and then Mark@6. A second EndOfFrame
    // awaited at the end of frame 1 means the end of frame 2. A routine that awaits another goes
    // on in the frame in which that one ends, so all four marks of the last case fall in frame 2.
    const Case cases[] = {
        {"next frame",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             t.Mark();
             co_await NextFrame();
             t.Mark();
         },
         {"Mark@0", "Mark@1"}},
        {"frames",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await WaitFrames(3);
             t.Mark();
         },
         {"Mark@3"}},
        {"scaled seconds",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await WaitSeconds(0.1);
             t.Mark();
             co_await WaitSeconds(0.0);
             t.Mark();
         },
         {"Mark@5", "Mark@6"}},
        {"scaled seconds hold at time scale 0",
         0.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await WaitSeconds(0.02);
             t.Mark();
         },
         {}},
        {"real seconds go on at time scale 0",
         0.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await WaitRealSeconds(0.1);
             t.Mark();
         },
         {"Mark@5"}},
        {"end of frame and fixed step",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await EndOfFrame();
             t.Mark();
             co_await EndOfFrame();
             t.Mark();
             co_await NextFixedStep();
             t.Mark();
         },
         {"Mark@1", "Mark@2", "Mark@3"}},
        {"until a condition",
         1.0F,
         [](Timer& t, bool& flag, std::shared_ptr<AsyncRequest>) -> Routine {
             // Captures the bool behind the reference parameter, which belongs to the loop below
             // and changes while the routine waits.
             co_await WaitUntil([&flag] { return flag; });
             t.Mark();
         },
         {"Mark@4"}},
        {"an asynchronous request",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest> request) -> Routine {
             co_await WaitFor(request);
             t.Mark();
         },
         {"Mark@4"}},
        {"another routine, to its end",
         1.0F,
         [](Timer& t, bool&, std::shared_ptr<AsyncRequest>) -> Routine {
             co_await [](Timer& inner) -> Routine {
                 co_await WaitFrames(2);
                 inner.Mark();
             }(t);
             t.Mark();
             co_await [](Timer& inner) -> Routine {
                 inner.Mark(); // ends without waiting: the caller goes on at once
                 co_return;
             }(t);
             t.Mark();
         },
         {"Mark@2", "Mark@2", "Mark@2", "Mark@2"}},
    };
    for (const auto& c : cases) {
        HeadlessEngine fresh;
        Timer& t = SceneBuilder(fresh.scenes()).Object("T").Add<Timer>();
        fresh.time().SetTimeScale(c.timeScale);
        bool flag = false;
        auto request = std::make_shared<AsyncRequest>();
        // The code up to the first wait runs before any Step, which is why the first case has a
        // Mark@0.
        t.StartCoroutine(c.routine(t, flag, request));
        for (int frame = 1; frame <= 8; ++frame) {
            // Set before the Step of frame 4, so that frame is the first that can see it.
            if (frame == 4) {
                flag = true;
                request->MarkDone();
            }
            fresh.Step();
        }
        EXPECT_EQ(t.calls, c.expected) << c.name;
    }
}

TEST_F(Scene_Routines, DisablingSuspendsAndDeactivatingEndsForGood)
{
    timer.StartCoroutine(timer.CountFrames());
    engine.RunFor(0.06);
    EXPECT_EQ(timer.ticks, 3);
    timer.SetEnabled(false);
    engine.RunFor(0.06);
    EXPECT_EQ(timer.ticks, 3) << "suspended while disabled";
    timer.SetEnabled(true);
    engine.RunFor(0.04);
    EXPECT_EQ(timer.ticks, 5) << "and goes on when enabled again";
    // Hidden and shown again with no frame between: unlike disabling, that is enough to end the
    // routine, and showing the object does not bring it back.
    timer.gameObject().SetActive(false);
    timer.gameObject().SetActive(true);
    engine.RunFor(0.06);
    EXPECT_EQ(timer.ticks, 5) << "hiding the object ended it";

    const RoutineHandle first = timer.StartCoroutine(timer.CountFrames());
    // Both routines count into ticks, so a frame adds 2 (5 to 7). With the first stopped it adds
    // 1, and with both stopped nothing.
    timer.StartCoroutine(timer.CountFrames());
    engine.Step();
    EXPECT_EQ(timer.ticks, 7);
    timer.StopCoroutine(first);
    engine.Step();
    EXPECT_EQ(timer.ticks, 8);
    timer.StopAllCoroutines();
    engine.Step();
    EXPECT_EQ(timer.ticks, 8);

    int afterDestroy = 0;
    timer.StartCoroutine(Timer::CountInto(afterDestroy));
    engine.scenes().Destroy(timer.gameObject());
    engine.Step();
    EXPECT_EQ(afterDestroy, 0) << "no steps once marked for destruction";
}

TEST_F(Scene_Routines, AStepThatThrowsEndsItsRoutineOnly)
{
    ScopedLogCapture log;
    timer.StartCoroutine(timer.Explode());
    timer.StartCoroutine(timer.CountFrames());
    // Five frames. Explode throws in the first of them and logs one line, while the counter,
    // started after it, still gets all five steps.
    engine.RunFor(0.1);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Timer.Explode: routine boom"));
    EXPECT_EQ(log.sink().Lines().size(), 1U);
    EXPECT_EQ(timer.ticks, 5);

    timer.gameObject().SetActive(false);
    EXPECT_FALSE(timer.StartCoroutine(timer.CountFrames())) << "refused on an inactive object";
}

} // namespace
} // namespace facility::test
