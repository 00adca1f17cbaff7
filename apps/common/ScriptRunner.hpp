#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/RunScript.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/input/InputEvent.hpp"

namespace facility {

class Engine;
class LogLineQueue;
class NamedValues;

// Plays a script's steps against the running game, one call before every frame: the steps whose frame or game
// time has come run in order, and a wait holds the steps after it until its log line or value appears. Input
// goes through the input module as the frame's events, screenshots through the render module. A failed
// assertion, an expired wait or a screenshot that was not written ends the run with status 1 and a one-line
// reason in the log; a quit step ends it with its own status.
class ScriptRunner {
public:
    // Screenshots go into `screenshotFolder`. Log lines are watched from here on.
    ScriptRunner(RunScript script, Engine& engine, const NamedValues& values, std::filesystem::path screenshotFolder);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Stands the local player in the middle of a placed room, facing the heading; an error when it cannot.
    using RoomVisitor = std::function<Status(std::string_view room, float heading)>;
    // Where visit steps go; without one they fail.
    void SetRoomVisitor(RoomVisitor visitor) { visitRoom = std::move(visitor); }

    void BeforeFrame();

    [[nodiscard]] bool finished() const { return exitStatus.has_value(); }
    [[nodiscard]] int status() const { return exitStatus.value_or(0); }
    // Ends a run that its frame or time limit stopped while a step was still to come, with status 1.
    void StoppedByLimit(std::string_view limit);

private:
    struct LaterEvent {
        int frame = 0;
        InputEvent event;
    };

    [[nodiscard]] bool IsDue(const ScriptStep& step, int frame) const;
    // True when the step is done and the next may run.
    bool RunStep(const ScriptStep& step, int frame);
    bool Wait(const ScriptStep& step);
    void Act(const ScriptStep& step, int frame);
    void Assert(const ScriptStep& step);
    void SaveGame(const ScriptStep& step);
    void ShowEnding(const ScriptStep& step);
    void CheckScreenshot();
    void Fail(const std::string& reason) { Fail(reason, next); }
    void Fail(const std::string& reason, std::size_t step);
    [[nodiscard]] std::string StepLabel(std::size_t step) const;

    RunScript steps;
    Engine& game;
    const NamedValues& named;
    std::filesystem::path screenshots;
    std::shared_ptr<LogLineQueue> logLines;
    std::size_t next = 0;
    std::optional<double> waitStartedAt;
    std::vector<LaterEvent> later;
    // The picture asked for by the step before `next`, checked before the next frame.
    std::optional<std::filesystem::path> pendingScreenshot;
    std::filesystem::file_time_type screenshotAskedAt;
    std::optional<int> exitStatus;
    RoomVisitor visitRoom;
};

} // namespace facility
