/*
 * Drives the game from a script. Before each frame it queues the input events that have come due,
 * then runs steps in order until one is not yet due, a wait is unmet, a picture is asked for or
 * the run ends. Log lines reach it through a sink shared with the log and guarded by a mutex, game
 * values through NamedValues. A failure or a quit step sets the exit status, after which no
 * further step runs. A step that fails while it runs stays the current one, so the logged reason
 * can name it.
 */
#include "apps/common/ScriptRunner.hpp"

#include <cmath>
#include <mutex>

#include "apps/common/PictureWritten.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/NamedValues.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/interfaces/EndingScreen.hpp"
#include "game/interfaces/SavedGames.hpp"

namespace facility {

// The log lines written since the last matched wait, oldest first. Lines come from worker threads too.
class LogLineQueue final : public LogSink {
public:
    // Caps the memory of a script that goes long without a log wait; beyond 10000 lines the oldest
    // go, and a wait can no longer match those.
    static constexpr std::size_t MaxLines = 10000;

    void Write(const LogLine& line) override
    {
        const std::lock_guard lock(mutex);
        if (lines.size() == MaxLines) {
            lines.pop_front();
        }
        lines.push_back(line.text);
    }

    // Drops every line up to the first that contains `text`; false (and nothing dropped) when none does.
    bool TakeThrough(std::string_view text)
    {
        const std::lock_guard lock(mutex);
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            if (line->find(text) != std::string::npos) {
                // The match goes too, so waiting twice for one text needs two lines. With A, B and
                // C queued, a wait for B leaves only C, and a wait for A then needs a new A.
                lines.erase(lines.begin(), std::next(line));
                return true;
            }
        }
        return false;
    }

private:
    std::mutex mutex;
    std::deque<std::string> lines;
};

namespace {

using Action = ScriptStep::Action;
using Value = NamedValues::Value;

std::string_view KindName(const Value& value)
{
    // Indexed by the variant's alternative, so the names must keep the order and count of the
    // types in NamedValues::Value.
    constexpr std::string_view names[] = {"a flag", "a number", "a text", "a point"};
    return names[value.index()];
}

// Why a value read is not the one expected; nothing when it is.
std::optional<std::string> Mismatch(const Value& read, const Value& expected, float tolerance)
{
    // Kinds are compared first because the std::get calls below throw on another alternative; the
    // text "1" therefore does not equal the number 1.
    if (read.index() != expected.index()) {
        return "is " + NamedValues::Describe(read) + " (" + std::string(KindName(read)) + "), expected " +
               NamedValues::Describe(expected);
    }
    bool same = false;
    if (const double* number = std::get_if<double>(&read)) {
        same = std::abs(*number - std::get<double>(expected)) <= tolerance;
    } else if (const Vector3* point = std::get_if<Vector3>(&read)) {
        // The tolerance is a distance, not a limit per axis: with 0.5, a point off by 0.4 in both
        // x and z is about 0.57 away and fails.
        same = glm::distance(*point, std::get<Vector3>(expected)) <= tolerance;
    } else {
        same = read == expected;
    }
    if (same) {
        return std::nullopt;
    }
    return "is " + NamedValues::Describe(read) + ", expected " + NamedValues::Describe(expected);
}

} // namespace

ScriptRunner::ScriptRunner(RunScript script, Engine& engine, const NamedValues& values,
                           std::filesystem::path screenshotFolder)
    : steps(std::move(script)), game(engine), named(values), screenshots(std::move(screenshotFolder)),
      logLines(std::make_shared<LogLineQueue>())
{
    Log::AddSink(logLines);
}

ScriptRunner::~ScriptRunner() { Log::RemoveSink(logLines); }

void ScriptRunner::BeforeFrame()
{
    if (finished()) {
        return;
    }
    CheckScreenshot();
    const int frame = game.time().frameCount() + 1;
    // The predicate both sends and removes. Touch ends go out ahead of this frame's steps: a tap
    // begun for frame 10 is queued as ended before frame 11.
    std::erase_if(later, [&](const LaterEvent& entry) {
        if (entry.frame > frame) {
            return false;
        }
        game.services().Get<InputModule>().QueueEvent(entry.event);
        return true;
    });
    while (!finished() && next < steps.steps.size()) {
        const ScriptStep& step = steps.steps[next];
        if (!IsDue(step, frame) || !RunStep(step, frame)) {
            return;
        }
        ++next;
        if (step.action == Action::Screenshot) {
            return; // the picture is of this frame; the steps after it see it taken
        }
    }
}

void ScriptRunner::StoppedByLimit(std::string_view limit)
{
    if (!finished()) {
        // No later BeforeFrame will check a picture asked for in the last frame, so it is checked
        // here.
        CheckScreenshot();
    }
    // A script that has run all its steps passes even without a quit step, and the status stays 0.
    if (finished() || next >= steps.steps.size()) {
        return;
    }
    Fail("the run reached " + std::string(limit) + " before this step was done");
}

bool ScriptRunner::IsDue(const ScriptStep& step, int frame) const
{
    if (step.frame) {
        // At or after, not exactly at: a step for frame 10 that a wait held until frame 25 runs on
        // frame 25.
        return frame >= *step.frame;
    }
    if (step.time) {
        return game.time().time() >= *step.time;
    }
    return true;
}

bool ScriptRunner::RunStep(const ScriptStep& step, int frame)
{
    if (step.IsWait()) {
        return Wait(step);
    }
    if (step.action == Action::Assert) {
        Assert(step);
    } else if (step.action == Action::Visit) {
        const Status visited =
            visitRoom ? visitRoom(step.name, step.heading) : Status::Error("this game visits no rooms");
        if (!visited) {
            Fail("cannot visit " + step.name + ": " + visited.message());
        }
    } else if (step.action == Action::Save) {
        SaveGame(step);
    } else if (step.action == Action::Ending) {
        ShowEnding(step);
    } else if (step.action == Action::Quit) {
        Log::Info("script: " + steps.fileName + " quits with status " + std::to_string(step.status));
        // Even status 0 ends the run, because finished() asks whether a status is set, not which.
        exitStatus = step.status;
    } else {
        Act(step, frame);
    }
    return !finished();
}

// Called again each frame until met; the first call starts the clock. The condition is tried
// before the timeout, so even a timeout of 0 gets one try. Started at 12 s with a timeout of 5, it
// fails on the first frame at 17 s or later.
bool ScriptRunner::Wait(const ScriptStep& step)
{
    const double now = game.time().unscaledTime();
    if (!waitStartedAt) {
        waitStartedAt = now;
    }
    bool met = false;
    std::optional<Value> value;
    if (step.action == Action::WaitLog) {
        met = logLines->TakeThrough(step.name);
    } else {
        value = named.Read(step.name);
        met = value.has_value() && (!step.expected || !Mismatch(*value, *step.expected, step.tolerance));
    }
    if (met) {
        // Cleared so that the next wait, which may run in this same frame, counts from its own
        // start.
        waitStartedAt.reset();
        return true;
    }
    if (now - *waitStartedAt >= step.timeout) {
        const std::string what =
            step.action == Action::WaitLog ? "the log line \"" + step.name + "\"" : "the value " + step.name;
        const std::string within = " within " + NamedValues::Describe(static_cast<double>(step.timeout)) + " s";
        // A value at hand here means the step expects one, since without an expectation it would
        // have met the wait; so expected can be read.
        if (value) {
            Fail(what + " did not become " + NamedValues::Describe(*step.expected) + within + "; it was " +
                 NamedValues::Describe(*value) + " last");
        } else {
            Fail(what + " did not appear" + within);
        }
    }
    return false;
}

void ScriptRunner::Act(const ScriptStep& step, int frame)
{
    if (step.action == Action::Screenshot) {
        pendingScreenshot = screenshots / step.name;
        // Taken before the request, so that a picture written for it does not count as an older
        // one.
        screenshotAskedAt = std::filesystem::file_time_type::clock::now();
        game.services().Get<RenderModule>().RequestScreenshot(pendingScreenshot->string());
        return;
    }
    InputModule& input = game.services().Get<InputModule>();
    // Begins the touch now and leaves its end to a later BeforeFrame, heldFrames frames on.
    const auto touch = [&](Vector2 point, int heldFrames) {
        input.QueueEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, point));
        later.push_back({frame + heldFrames, InputEvent::Touch(InputEventType::TouchEnded, 0, point)});
    };
    switch (step.action) {
    case Action::Press:
    case Action::Release:
        input.QueueEvent(InputEvent::Key(step.key, step.action == Action::Press));
        break;
    case Action::Axis:
        if (step.axisValue == 0.0F) {
            input.ReleaseAxis(step.name);
        } else {
            input.HoldAxis(step.name, step.axisValue);
        }
        break;
    case Action::Tap:
        touch(step.point, 1);
        break;
    case Action::Touch:
        touch(step.point, step.heldFrames);
        break;
    case Action::TapCentre:
        touch(
            {static_cast<float>(input.platform().Width()) * 0.5F, static_cast<float>(input.platform().Height()) * 0.5F},
            1);
        break;
    default:
        break;
    }
}

// As the pause menu's save button does on Safe: a save that is not allowed now, or not written, fails the run.
void ScriptRunner::SaveGame(const ScriptStep& step)
{
    SavedGames* saves = game.scenes().FindObjectOfType<SavedGames>(true);
    if (saves == nullptr) {
        Fail("the scene has no saved-game service");
        return;
    }
    if (!saves->SaveGame(step.name)) {
        Fail("the game was not saved as " + step.name);
    }
}

// As the finales do: the ending screen opens with the ending's number.
void ScriptRunner::ShowEnding(const ScriptStep& step)
{
    EndingScreen* screen = game.scenes().FindObjectOfType<EndingScreen>(true);
    if (screen == nullptr) {
        Fail("the scene has no ending screen");
        return;
    }
    screen->Show(step.ending);
}

void ScriptRunner::Assert(const ScriptStep& step)
{
    const auto value = named.Read(step.name);
    if (!value) {
        Fail(step.name + " cannot be read now");
        return;
    }
    // An assertion is read once and not retried; its step must carry an expected value, which is
    // used here without a test.
    if (const auto mismatch = Mismatch(*value, *step.expected, step.tolerance)) {
        Fail(step.name + " " + *mismatch);
    }
}

void ScriptRunner::CheckScreenshot()
{
    if (!pendingScreenshot) {
        return;
    }
    const std::filesystem::path path = *pendingScreenshot;
    pendingScreenshot.reset();
    // BeforeFrame had already moved past the screenshot step, so the failure is charged to next -
    // 1.
    if (!PictureWritten(path, screenshotAskedAt)) {
        Fail("the renderer wrote no picture to " + path.string() + " (a headless run draws nothing)", next - 1);
    }
}

void ScriptRunner::Fail(const std::string& reason, std::size_t step)
{
    Log::Error("script failed: " + StepLabel(step) + ": " + reason);
    exitStatus = 1;
}

std::string ScriptRunner::StepLabel(std::size_t step) const
{
    if (step >= steps.steps.size()) {
        return steps.fileName;
    }
    return steps.fileName + " step " + std::to_string(step + 1) + " (" +
           std::string(ActionName(steps.steps[step].action)) + ")";
}

} // namespace facility
