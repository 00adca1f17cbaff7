/*
 * Turns a JSON list of steps into a RunScript, refusing the whole script at the first bad step. A
 * table gives each action its name and the fields it takes; the reader checks a step against that
 * table, then reads its timing, then the fields its action uses. Since the field check comes
 * first, the later readers can take required fields as present and judge only type and range.
 * Errors gain context on the way up: the reader names the field, and Parse adds the file and the
 * step number.
 */
#include "engine/app/RunScript.hpp"

#include <array>
#include <cmath>
#include <span>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Text.hpp"
#include "engine/services/input/KeyNames.hpp"

namespace facility {

namespace {

using Action = ScriptStep::Action;

// One row of the action table, used from name to action when reading and from action to name in
// ActionName. Unused field slots are empty strings, which the checks must skip.
struct ActionForm {
    std::string_view name;
    Action action;
    // Fields beyond "do", "frame", "time" and "note"; a leading '?' marks an optional one.
    std::array<std::string_view, 4> fields;
};

// A new action needs a row here and a case in ReadBody. The size must equal the number of rows: a
// larger one would leave a blank row that an empty "do" matches.
constexpr std::array<ActionForm, 14> actionForms{{
    {"press", Action::Press, {"key"}},
    {"release", Action::Release, {"key"}},
    {"axis", Action::Axis, {"axis", "value"}},
    {"tap", Action::Tap, {"x", "y"}},
    {"touch", Action::Touch, {"x", "y", "?frames"}},
    {"tapCentre", Action::TapCentre, {}},
    {"waitLog", Action::WaitLog, {"text", "timeout"}},
    {"waitValue", Action::WaitValue, {"value", "timeout", "?equals", "?tolerance"}},
    {"screenshot", Action::Screenshot, {"file"}},
    {"assert", Action::Assert, {"value", "equals", "?tolerance"}},
    {"visit", Action::Visit, {"room", "?heading"}},
    {"save", Action::Save, {"name"}},
    {"ending", Action::Ending, {"ending"}},
    {"quit", Action::Quit, {"?status"}},
}};

constexpr std::array<std::string_view, 4> commonFields{"do", "frame", "time", "note"};

// One day: 24 * 3600 seconds.
constexpr float MaxSeconds = 86400.0F;
constexpr float MaxCoordinate = 100000.0F;
constexpr float MaxAxis = 1000.0F;
constexpr int MaxFrame = 100000000;
constexpr int MaxHeldFrames = 100000;
constexpr int MaxEnding = 4; // the endings are numbered 0 to 4

// Turns "?frames" into "frames", the form a script's keys have.
std::string_view FieldName(std::string_view field) { return field.starts_with('?') ? field.substr(1) : field; }

// "a quit step", "an assert step".
std::string StepOf(std::string_view action)
{
    // front() needs a non-empty name, which holds for every row of the table.
    const bool vowel = std::string_view("aeiou").find(action.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(action) + " step";
}

// Reads one step object; errors say which field is wrong, the caller adds the file and the step.
class StepReader {
public:
    // Keeps a reference, not a copy, so the object must outlive the reader.
    explicit StepReader(const Json& object) : step(object) {}

    Result<ScriptStep> Read()
    {
        if (!step.IsObject()) {
            return Result<ScriptStep>::Error("a step is an object with a \"do\" field");
        }
        const Json action = step.Get("do");
        if (!action.IsString()) {
            return Result<ScriptStep>::Error("\"do\" must name the action");
        }
        const std::string name = action.AsString();
        const ActionForm* form = nullptr;
        for (const ActionForm& candidate : actionForms) {
            if (candidate.name == name) {
                form = &candidate;
            }
        }
        if (form == nullptr) {
            return Result<ScriptStep>::Error("unknown action \"" + Clip(name) + "\"");
        }
        // This must come before any reading: it is the only place that reports a missing or
        // misspelt field as such.
        if (Status fields = CheckFields(*form); !fields) {
            return fields;
        }
        ScriptStep out;
        out.action = form->action;
        // The action is already set in `out` here, and ReadBody relies on that to choose what to
        // read.
        if (Status timing = ReadTiming(out); !timing) {
            return timing;
        }
        if (Status body = ReadBody(out); !body) {
            return body;
        }
        return out;
    }

private:
    // Limits script text quoted in an error to 40 bytes, so an overlong name cannot swamp the
    // message.
    static std::string Clip(std::string_view text) { return std::string(text.substr(0, 40)); }

    // Works in two passes: every key present must be known, then every required field must be
    // present. A tap step with "x" and "z" is refused for "z" before the missing "y" is looked
    // for.
    Status CheckFields(const ActionForm& form) const
    {
        for (const auto& [key, value] : step.Members()) {
            bool known = false;
            for (std::string_view field : commonFields) {
                known = known || key == field;
            }
            for (std::string_view field : form.fields) {
                // Without the empty test, a key of "" would match an unused slot and pass as
                // known.
                known = known || (!field.empty() && key == FieldName(field));
            }
            if (!known) {
                return Status::Error("\"" + Clip(key) + "\" is not a field of " + StepOf(form.name));
            }
        }
        for (std::string_view field : form.fields) {
            if (!field.empty() && !field.starts_with('?') && !step.Has(field)) {
                return Status::Error(StepOf(form.name) + " needs \"" + std::string(field) + "\"");
            }
        }
        if (step.Has("note") && !step.Get("note").IsString()) {
            return Status::Error("\"note\" must be a text");
        }
        return Status::Ok();
    }

    // Both fields are optional; when neither is given, `out` keeps its default timing. Frames
    // count from 1, while a time of 0 is allowed.
    Status ReadTiming(ScriptStep& out) const
    {
        if (step.Has("frame") && step.Has("time")) {
            return Status::Error("give \"frame\" or \"time\", not both");
        }
        if (step.Has("frame")) {
            const auto frame = Integer("frame", 1, MaxFrame);
            if (!frame) {
                return frame.status();
            }
            out.frame = *frame;
        }
        if (step.Has("time")) {
            const auto time = Number("time", 0.0F, MaxSeconds);
            if (!time) {
                return time.status();
            }
            out.time = *time;
        }
        return Status::Ok();
    }

    // Optional fields are written only when present, so the defaults of ScriptStep stand for those
    // left out.
    Status ReadBody(ScriptStep& out) const
    {
        switch (out.action) {
        case Action::Press:
        case Action::Release:
            return ReadKey(out);
        case Action::Axis:
            return Assign(Text("axis"), out.name, Number("value", -MaxAxis, MaxAxis), out.axisValue);
        case Action::Touch:
            if (step.Has("frames")) {
                const auto held = Integer("frames", 1, MaxHeldFrames);
                if (!held) {
                    return held.status();
                }
                out.heldFrames = *held;
            }
            // A touch is a tap with an optional length in frames, so the point is read by the
            // shared code below.
            [[fallthrough]];
        case Action::Tap:
            return Assign(Number("x", -MaxCoordinate, MaxCoordinate), out.point.x,
                          Number("y", -MaxCoordinate, MaxCoordinate), out.point.y);
        case Action::TapCentre:
            return Status::Ok();
        case Action::WaitLog:
            return Assign(Text("text"), out.name, Timeout(), out.timeout);
        case Action::WaitValue:
            if (Status read = Assign(Text("value"), out.name, Timeout(), out.timeout); !read) {
                return read;
            }
            // The table makes "equals" optional for this action but required for an assert, so
            // here `out.expected` may keep its default.
            return ReadExpected(out);
        case Action::Screenshot:
            return ReadScreenshotName(out);
        case Action::Save:
            return ReadSaveName(out);
        case Action::Assert:
            if (const auto name = Text("value"); !name) {
                return name.status();
            } else {
                out.name = *name;
            }
            return ReadExpected(out);
        case Action::Visit:
            if (const auto room = Text("room"); !room) {
                return room.status();
            } else {
                out.name = *room;
            }
            if (step.Has("heading")) {
                // Both ends are accepted, so 0 and 360 are each stored as written.
                const auto heading = Number("heading", 0.0F, 360.0F);
                if (!heading) {
                    return heading.status();
                }
                out.heading = *heading;
            }
            return Status::Ok();
        case Action::Ending:
            if (const auto ending = Integer("ending", 0, MaxEnding); !ending) {
                return ending.status();
            } else {
                out.ending = *ending;
            }
            return Status::Ok();
        case Action::Quit:
            if (step.Has("status")) {
                const auto status = Integer("status", 0, 255);
                if (!status) {
                    return status.status();
                }
                out.status = *status;
            }
            return Status::Ok();
        }
        // Every case above returns, so only a value outside the enum gets here.
        return Status::Ok();
    }

    Status ReadKey(ScriptStep& out) const
    {
        const auto name = Text("key");
        if (!name) {
            return name.status();
        }
        const auto key = KeyFromName(*name);
        // A name that maps to KeyCode::None is refused as well, so a press or release step always
        // carries a real key.
        if (!key || *key == KeyCode::None) {
            return Status::Error("\"" + Clip(*name) + "\" is not a key name");
        }
        out.key = *key;
        return Status::Ok();
    }

    Status ReadScreenshotName(ScriptStep& out) const
    {
        const auto name = Text("file");
        if (!name) {
            return name.status();
        }
        // The suffix test is case-sensitive: "a.png" can pass, while "a.PNG" and "a.jpg" are
        // refused. Both failures share one message, which covers either cause.
        if (Status plain = CheckFileName(*name); !plain || !name->ends_with(".png")) {
            return Status::Error("\"file\" must be a plain file name ending in .png, not a path");
        }
        out.name = *name;
        return Status::Ok();
    }

    Status ReadSaveName(ScriptStep& out) const
    {
        const auto name = Text("name");
        if (!name) {
            return name.status();
        }
        // Unlike a screenshot, a save name needs no particular ending.
        if (Status plain = CheckFileName(*name); !plain) {
            return Status::Error("\"name\" must be a plain file name, not a path");
        }
        out.name = *name;
        return Status::Ok();
    }

    // Neither field is demanded here, because CheckFields has already refused an assert without
    // "equals".
    Status ReadExpected(ScriptStep& out) const
    {
        if (step.Has("equals")) {
            const auto expected = Expected(step.Get("equals"));
            if (!expected) {
                return expected.status();
            }
            out.expected = *expected;
        }
        if (step.Has("tolerance")) {
            const auto tolerance = Number("tolerance", 0.0F, 1.0e9F);
            if (!tolerance) {
                return tolerance.status();
            }
            out.tolerance = *tolerance;
        }
        return Status::Ok();
    }

    // The JSON kind picks the type stored, with no conversion between kinds: true becomes a bool,
    // while "true" stays a text. A text that is too long or a number that does not fit a float
    // falls through to the general error at the end.
    static Result<NamedValues::Value> Expected(const Json& value)
    {
        if (value.IsBool()) {
            return NamedValues::Value(value.AsBool());
        }
        if (value.IsString() && value.AsString().size() <= RunScript::MaxTextBytes) {
            return NamedValues::Value(value.AsString());
        }
        if (value.IsNumber() && value.ToFloat()) {
            // The number passes through float on its way to double, so 0.1 is kept as about
            // 0.10000000149.
            return NamedValues::Value(static_cast<double>(*value.ToFloat()));
        }
        // An array of any other length is no point and ends in the general error.
        if (value.IsArray() && value.size() == 3) {
            Vector3 point{0.0F};
            for (std::size_t i = 0; i < 3; ++i) {
                const auto coordinate = value.At(i).ToFloat();
                if (!value.At(i).IsNumber() || !coordinate) {
                    return Result<NamedValues::Value>::Error("\"equals\" points are three numbers");
                }
                point[static_cast<int>(i)] = *coordinate;
            }
            return NamedValues::Value(point);
        }
        return Result<NamedValues::Value>::Error(
            "\"equals\" must be true or false, a number, a text or a point of three numbers");
    }

    // Number includes its lower bound, so 0 gets past it and has to be refused here: 0 fails and
    // 0.5 passes. A failed read is handed on with its own message.
    Result<float> Timeout() const
    {
        const auto seconds = Number("timeout", 0.0F, MaxSeconds);
        if (seconds && *seconds <= 0.0F) {
            return Result<float>::Error("\"timeout\" must be above 0 seconds");
        }
        return seconds;
    }

    // The length is counted in bytes, not characters, so accented letters in UTF-8 use up more
    // than one each.
    Result<std::string> Text(std::string_view field) const
    {
        const Json value = step.Get(field);
        if (!value.IsString() || value.AsString().empty() || value.AsString().size() > RunScript::MaxTextBytes) {
            return Result<std::string>::Error("\"" + std::string(field) + "\" must be a text of 1 to " +
                                              std::to_string(RunScript::MaxTextBytes) + " bytes");
        }
        return value.AsString();
    }

    Result<float> Number(std::string_view field, float low, float high) const
    {
        const Json value = step.Get(field);
        const auto number = value.ToFloat();
        // The range test is negated as a whole so that a NaN, for which both comparisons are
        // false, is refused too. Both ends are allowed.
        if (!value.IsNumber() || !number || !(*number >= low && *number <= high)) {
            return Result<float>::Error("\"" + std::string(field) + "\" must be a number from " +
                                        FormatJsonNumber(low) + " to " + FormatJsonNumber(high));
        }
        return *number;
    }

    Result<int> Integer(std::string_view field, int low, int high) const
    {
        const Json value = step.Get(field);
        const auto number = value.ToInt();
        // A number the parser did not class as an integer is refused, not rounded. Both ends are
        // allowed: for "ending", 0 and 4 pass and 5 fails.
        if (value.kind() != Json::Kind::Integer || !number || *number < low || *number > high) {
            return Result<int>::Error("\"" + std::string(field) + "\" must be a whole number from " +
                                      std::to_string(low) + " to " + std::to_string(high));
        }
        return *number;
    }

    // Writes both results only when both are good, so a failure leaves neither output changed. If
    // both are bad, the first one's error is reported: a tap with "x" as a text and "y" at 200000
    // complains about "x".
    template <typename A, typename B>
    static Status Assign(const Result<A>& first, A& firstOut, const Result<B>& second, B& secondOut)
    {
        if (!first) {
            return first.status();
        }
        if (!second) {
            return second.status();
        }
        firstOut = *first;
        secondOut = *second;
        return Status::Ok();
    }

    const Json& step;
};

} // namespace

// The view points at a string literal in the table, so it stays valid for the whole run. An action
// with no row gives "?".
std::string_view ActionName(ScriptStep::Action action)
{
    for (const ActionForm& form : actionForms) {
        if (form.action == action) {
            return form.name;
        }
    }
    return "?";
}

Result<RunScript> RunScript::Parse(std::string_view text, std::string fileName)
{
    // The deepest valid script nests three containers, the list, a step and an "equals" point,
    // which fits the depth limit. The size limit applies here too, since the text may not have
    // come through Load.
    const auto document = Json::Parse(text, JsonLimits{.maxBytes = MaxBytes, .maxDepth = 4});
    if (!document) {
        return Result<RunScript>::Error(fileName + ": not a script: " + document.error());
    }
    if (!document->IsArray()) {
        return Result<RunScript>::Error(fileName + ": a script is a list of steps");
    }
    if (document->size() > MaxSteps) {
        return Result<RunScript>::Error(fileName + ": more than " + std::to_string(MaxSteps) + " steps");
    }
    RunScript script;
    // `fileName` is moved from here, so errors from now on must take the name from the script.
    script.fileName = std::move(fileName);
    for (std::size_t i = 0; i < document->size(); ++i) {
        // A named local keeps the step alive for the reader, which only refers to it.
        const Json item = document->At(i);
        auto step = StepReader(item).Read();
        if (!step) {
            // Steps are numbered from 1 for the reader of the message, so index 0 is reported as
            // "step 1".
            return Result<RunScript>::Error(script.fileName + ": step " + std::to_string(i + 1) + ": " + step.error());
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

// The size limit is passed to the file read as well, so an oversized file is refused before
// parsing. The path serves as the script's name in every later error.
Result<RunScript> RunScript::Load(const std::filesystem::path& path)
{
    const auto text = ReadFileText(path, MaxBytes);
    if (!text) {
        return Result<RunScript>::Error(path.string() + ": " + text.error());
    }
    return Parse(*text, path.string());
}

} // namespace facility
