/*
 * Drives one scripted room object by comparing its type text: Init adds a body, box or door point,
 * Run performs a tool's action, and the trigger callbacks react to the player. Control passes
 * between objects by id, as React, RunMultiTool, DistanceCheck and wait all call RunInRoom, which
 * hands the id to the room. Distance and move tools work in two stages: a run fills gameObjects
 * and starts the repeated check, and miniUpdate then works on that pair while activated is set.
 * Parameter, Milliseconds and Number report missing or unreadable settings through one shared
 * flag.
 */
#include "game/facility/SaveObject.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Text.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/RoomTemplate.hpp"
#include "game/player/Blink.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";
constexpr std::string_view DoorPointName = "SpawnDoorPoint";
constexpr std::size_t EnterParameter = 1;
constexpr std::size_t StayParameter = 2;
constexpr std::size_t LeaveParameter = 3;
constexpr double MillisecondsPerSecond = 1000.0;

std::string WithoutBlanks(std::string_view text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != ' '; });
    return kept;
}

std::string_view Before(std::string_view text, std::string_view mark)
{
    const std::size_t at = text.find(mark);
    return at == std::string_view::npos ? text : text.substr(0, at);
}

// The two ids of a distance tool's "A,B>=5": the text before the operator, without blanks, split at ",".
std::pair<std::string, std::string> DistanceIds(std::string_view parameter)
{
    std::string_view ids = parameter;
    if (ids.find(">=") != std::string_view::npos) {
        ids = Before(ids, ">=");
    } else if (ids.find("<=") != std::string_view::npos) {
        ids = Before(ids, "<=");
    }
    ids = Before(Before(ids, ">"), "<");
    const std::string joined = WithoutBlanks(ids);
    const std::size_t comma = joined.find(',');
    if (comma == std::string::npos) {
        return {joined, std::string()};
    }
    // A third id is ignored: "A,B,C" gives "A" and "B". Without a second comma secondEnd is npos,
    // the count becomes huge and substr stops at the end of the text.
    const std::size_t secondEnd = joined.find(',', comma + 1);
    return {joined.substr(0, comma), joined.substr(comma + 1, secondEnd - comma - 1)};
}

enum class Comparison { AtLeast, AtMost, Below, Above };

struct Condition {
    Comparison comparison;
    std::string_view limit;
};

// Takes what follows the operator as the limit, still as text: "A,B>=5" gives AtLeast and "5".
// Text without an operator gives no condition.
std::optional<Condition> ReadCondition(std::string_view parameter)
{
    struct Operator {
        std::string_view text;
        Comparison comparison;
    };
    // Tried in this order, so the two-character operators must stay first: looking for ">" first
    // would match "A,B>=5" and leave "=5" as the limit.
    static constexpr std::array<Operator, 4> operators{
        {{">=", Comparison::AtLeast}, {"<=", Comparison::AtMost}, {"<", Comparison::Below}, {">", Comparison::Above}}};
    for (const Operator& op : operators) {
        if (const std::size_t at = parameter.find(op.text); at != std::string_view::npos) {
            return Condition{op.comparison, parameter.substr(at + op.text.size())};
        }
    }
    return std::nullopt;
}

bool Holds(Comparison comparison, float distance, float limit)
{
    switch (comparison) {
    case Comparison::AtLeast:
        return distance >= limit;
    case Comparison::AtMost:
        return distance <= limit;
    case Comparison::Below:
        return distance < limit;
    case Comparison::Above:
        return distance > limit;
    }
    return false;
}

} // namespace

// The name registered here must equal the one StartChecking passes to InvokeRepeating, because the
// repeated call is made by name.
const ComponentType& SaveObject::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<SaveObject>("SaveObject").Method("miniUpdate", &SaveObject::miniUpdate);
    return type;
}

void SaveObject::VisitFields(FieldVisitor& fields)
{
    fields.Field("ObjectID", ObjectID);
    fields.Field("type", type);
    fields.Field("settings", settings);
    fields.Field("rt", rt);
    fields.Field("activated", activated);
    fields.Field("gameObjects", gameObjects);
}

void SaveObject::Init()
{
    if (type == "OBJECT") {
        // The size is tested here and not through Parameter, so an object without a second setting
        // simply gets no body and logs no fault. Only the exact text "true" counts.
        if (settings.size() >= 2 && settings[1] == "true") {
            auto& body = gameObject().AddComponent<Rigidbody>();
            body.SetMass(BodyMass);
            body.SetContinuous(true);
            body.SetIsKinematic(false);
            body.SetUseGravity(true);
        }
    } else if (type == "Trigger" || type == "KILLTRIGGER" || type == "GASTRIGGER") {
        InitBox(true);
    } else if (type == "TRANSPARENTWALL") {
        InitBox(false);
    } else if (type == "DOORGENERATOR") {
        InitDoorPoint();
    }
}

void SaveObject::InitBox(bool isTrigger)
{
    // The unit box, scaled with the object.
    auto& box = gameObject().AddComponent<BoxCollider>();
    box.SetIsTrigger(isTrigger);
}

void SaveObject::InitDoorPoint()
{
    const std::string* door = Parameter(1);
    if (door == nullptr) {
        return;
    }
    GameObject& point = scenes().CreateObject(std::string(DoorPointName), &transform());
    point.SetTag("Door" + *door + "Spawn");
    point.transform().SetLocalPosition({0.0F, 0.0F, DoorPointZ});
}

void SaveObject::Run()
{
    // Set before the action, so that a check scheduled by an earlier run takes effect again; a
    // finished distance or move tool is re-armed this way.
    activated = true;
    if (type == "BLINKTOOL") {
        RunBlinkTool();
    } else if (type == "DESTROYTOOL") {
        RunDestroyTool();
    } else if (type == "DISTANCETOOL") {
        RunDistanceTool();
    } else if (type == "MOVETOOL") {
        RunMoveTool();
    } else if (type == "MULTITOOL") {
        RunMultiTool();
    } else if (type == "SOUNDTOOL") {
        RunSoundTool();
    } else if (type == "STOPSOUNDTOOL") {
        RunStopSoundTool();
    } else if (type == "SPAWNNPCTOOL") {
        RunSpawnNpcTool();
    } else if (type == "TELEPORTTOOL") {
        RunTeleportTool();
    } else if (type == "TIMERTOOL") {
        RunTimerTool();
    }
}

void SaveObject::RunBlinkTool()
{
    const std::optional<float> seconds = Milliseconds(1);
    if (!seconds) {
        return;
    }
    Blink* blink = scenes().FindObjectOfType<Blink>();
    if (blink == nullptr) {
        Report("no blink meter in the scene");
        return;
    }
    blink->EnableBlackScreenForTime(*seconds);
}

// Destroys only the first object in the room's list that bears the id; others with the same id
// stay. Without a room the tool does nothing and logs nothing.
void SaveObject::RunDestroyTool()
{
    const std::string* target = Parameter(1);
    RoomTemplate* room = rt.Get();
    if (target == nullptr || room == nullptr) {
        return;
    }
    for (const Handle<SaveObject>& entry : room->objects) {
        if (SaveObject* object = entry.Get(); object != nullptr && object->ObjectID == *target) {
            scenes().Destroy(object->gameObject());
            return;
        }
    }
    Report("no object of the room bears the id \"" + *target + "\"");
}

void SaveObject::RunDistanceTool()
{
    const std::string* ids = Parameter(1);
    if (ids == nullptr) {
        return;
    }
    const auto [first, second] = DistanceIds(*ids);
    MakePair(first, second);
    StartChecking();
}

// The speed, parameter 3, is first read in MoveCheck, so a faulty one is reported at the first
// check and not at the run.
void SaveObject::RunMoveTool()
{
    const std::string* mover = Parameter(1);
    const std::string* goal = mover != nullptr ? Parameter(2) : nullptr;
    if (goal == nullptr) {
        return;
    }
    MakePair(*mover, *goal);
    StartChecking();
}

void SaveObject::RunMultiTool()
{
    // A copy: a run may reach this object again.
    const std::vector<std::string> ids = settings;
    // Ids begin at parameter 2 here: {label, x, "A", "B"} runs A, then B. With fewer than three
    // entries the loop does nothing, and no fault is logged.
    for (std::size_t i = 2; i < ids.size(); ++i) {
        RunInRoom(ids[i]);
    }
}

void SaveObject::RunSoundTool()
{
    const std::string* single = Parameter(2);
    if (single == nullptr) {
        return;
    }
    auto& source = gameObject().AddComponent<AudioSource>();
    source.loop = *single != "false";
}

void SaveObject::RunStopSoundTool()
{
    const std::string* target = Parameter(1);
    RoomTemplate* room = rt.Get();
    if (target == nullptr || room == nullptr) {
        return;
    }
    // Tells an unknown id from an object without sound: borne stays false only when no object has
    // the id, and only then is a fault logged. Bearers without an AudioSource are passed over, so
    // the search goes on to the next one with the same id.
    bool borne = false;
    for (const Handle<SaveObject>& entry : room->objects) {
        SaveObject* object = entry.Get();
        if (object == nullptr || object->ObjectID != *target) {
            continue;
        }
        borne = true;
        if (auto* source = object->gameObject().GetComponent<AudioSource>()) {
            source->Stop();
            return;
        }
    }
    if (!borne) {
        Report("no object of the room bears the id \"" + *target + "\"");
    }
}

void SaveObject::RunSpawnNpcTool()
{
    const std::string* name = Parameter(1);
    if (name == nullptr) {
        return;
    }
    const ResourcesManager* resources = ResourcesManager::instance.Get();
    const GameObject* original = resources != nullptr ? resources->GetObject(*name) : nullptr;
    if (original == nullptr) {
        Report("no object template \"" + *name + "\"");
        return;
    }
    scenes().Instantiate(*original, transform().position(), transform().rotation());
}

// Moves once, within the run, and leaves the rotation as it is. HasPair must succeed first, since
// the handles are then dereferenced without another test.
void SaveObject::RunTeleportTool()
{
    const std::string* moved = Parameter(1);
    const std::string* target = moved != nullptr ? Parameter(2) : nullptr;
    if (target == nullptr) {
        return;
    }
    MakePair(*moved, *target);
    if (!HasPair()) {
        return;
    }
    gameObjects[0].Get()->transform().SetPosition(gameObjects[1].Get()->transform().position());
}

// Each run starts its own routine, so two runs during one wait lead to two calls of the id.
void SaveObject::RunTimerTool()
{
    const std::optional<float> seconds = Milliseconds(1);
    const std::string* runID = seconds ? Parameter(2) : nullptr;
    if (runID == nullptr) {
        return;
    }
    StartCoroutine(wait(*seconds, *runID));
}

// The repetition is not cancelled when a tool has finished; the activated test turns the remaining
// calls into no-ops until the next run.
void SaveObject::miniUpdate()
{
    if (!activated) {
        return;
    }
    if (type == "DISTANCETOOL") {
        DistanceCheck();
    } else if (type == "MOVETOOL") {
        MoveCheck();
    }
}

// Reads the condition anew at each check. With "A,B>=5" and a distance of 6, parameter 2 is run
// and the tool goes idle; at a distance of 4 it stays armed for the next check. A fault also
// leaves it armed, so later checks try again without logging again.
void SaveObject::DistanceCheck()
{
    const std::string* parameter = Parameter(1);
    if (parameter == nullptr || !HasPair()) {
        return;
    }
    const std::optional<Condition> condition = ReadCondition(*parameter);
    if (!condition) {
        Report("parameter 1 has no comparison");
        return;
    }
    const std::optional<float> limit = Number(WithoutBlanks(condition->limit), 1);
    const std::string* runID = limit ? Parameter(2) : nullptr;
    if (runID == nullptr) {
        return;
    }
    const float distance =
        Distance(gameObjects[0].Get()->transform().position(), gameObjects[1].Get()->transform().position());
    if (!Holds(condition->comparison, distance, *limit)) {
        return;
    }
    RunInRoom(*runID);
    activated = false;
}

// With a speed of 10 and a frame of 0.02 s, one check moves 0.2 units, and five checks a second
// make about 1 unit a second.
void SaveObject::MoveCheck()
{
    const std::string* speedText = Parameter(3);
    const std::optional<float> speed = speedText != nullptr ? Number(*speedText, 3) : std::nullopt;
    if (!speed || !HasPair()) {
        return;
    }
    Transform& mover = gameObjects[0].Get()->transform();
    const Vector3 goal = gameObjects[1].Get()->transform().position();
    // Arrival is tested before the step, so the mover stays where it is, up to 0.5 from the goal,
    // and is not snapped onto it.
    if (Distance(mover.position(), goal) <= MoveArrivalDistance) {
        activated = false;
        return;
    }
    // The step uses the last frame's duration, not the check's period.
    mover.SetPosition(MoveTowards(mover.position(), goal, *speed * time().deltaTime()));
}

void SaveObject::StartChecking()
{
    // A second schedule would double the rate of the checks, and with it the speed of a move tool.
    if (!IsInvoking("miniUpdate")) {
        InvokeRepeating("miniUpdate", CheckPeriod, CheckPeriod);
    }
}

void SaveObject::MakePair(const std::string& first, const std::string& second)
{
    // Clears both elements first, so an id that is not found leaves an empty handle and not the
    // object of an earlier run.
    gameObjects.assign(2, Handle<GameObject>());
    RoomTemplate* room = rt.Get();
    if (room == nullptr) {
        return;
    }
    for (const Handle<SaveObject>& entry : room->objects) {
        SaveObject* object = entry.Get();
        if (object == nullptr) {
            continue;
        }
        // The else below makes equal ids fail: with "A" given twice, every bearer goes to element
        // 0, element 1 stays empty and HasPair reports it.
        if (object->ObjectID == first) {
            gameObjects[0] = Handle<GameObject>(&object->gameObject());
        } else if (object->ObjectID == second) {
            gameObjects[1] = Handle<GameObject>(&object->gameObject());
        }
    }
}

bool SaveObject::HasPair()
{
    if (gameObjects.size() == 2 && gameObjects[0].Get() != nullptr && gameObjects[1].Get() != nullptr) {
        return true;
    }
    Report("an id of its pair names no object of the room");
    return false;
}

void SaveObject::RunInRoom(const std::string& objectID)
{
    if (RoomTemplate* room = rt.Get()) {
        room->RunID(objectID);
    }
}

// runID is taken by value so that the coroutine keeps its own copy across the wait; a reference
// into settings could dangle by the time the routine resumes.
Routine SaveObject::wait(float time, std::string runID)
{
    co_await WaitSeconds(time);
    RunInRoom(runID);
}

// Kill and gas triggers act at entry alone; staying inside does not repeat their effect. A player
// without Health, or a scene without Blink, is passed over without a report.
void SaveObject::OnTriggerEnter(Collider& other)
{
    if (!other.gameObject().CompareTag(PlayerTag)) {
        return;
    }
    if (type == "Trigger") {
        React(EnterParameter);
    } else if (type == "KILLTRIGGER") {
        if (auto* health = other.gameObject().GetComponent<Health>()) {
            health->ChangeHealth(KillDamage, std::string());
        }
    } else if (type == "GASTRIGGER") {
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            blink->BlinkEffectTimer = GasBlinkSteps;
            blink->BlinkEffect = 0.0F;
        }
    }
}

void SaveObject::OnTriggerStay(Collider& other)
{
    if (type == "Trigger" && other.gameObject().CompareTag(PlayerTag)) {
        React(StayParameter);
    }
}

void SaveObject::OnTriggerExit(Collider& other)
{
    if (type == "Trigger" && other.gameObject().CompareTag(PlayerTag)) {
        React(LeaveParameter);
    }
}

// An empty id means no reaction and is not a fault, while a missing parameter is reported. So
// {label, "A", "", "C"} runs A on entry, nothing during the stay and C on leaving.
void SaveObject::React(std::size_t parameter)
{
    const std::string* runID = Parameter(parameter);
    if (runID != nullptr && !runID->empty()) {
        RunInRoom(*runID);
    }
}

// The result points into settings, so it must not be kept past a change to that vector.
const std::string* SaveObject::Parameter(std::size_t index)
{
    if (index < settings.size()) {
        return &settings[index];
    }
    Report("parameter " + std::to_string(index) + " is missing");
    return nullptr;
}

std::optional<float> SaveObject::Milliseconds(std::size_t index)
{
    const std::string* text = Parameter(index);
    if (text == nullptr) {
        return std::nullopt;
    }
    const Result<int> milliseconds = ParseInt(*text);
    if (!milliseconds) {
        Report("parameter " + std::to_string(index) + " \"" + *text + "\" is not a whole number");
        return std::nullopt;
    }
    // Divided in double and narrowed last: "1500" gives 1.5.
    return static_cast<float>(static_cast<double>(*milliseconds) / MillisecondsPerSecond);
}

std::optional<float> SaveObject::Number(std::string_view text, std::size_t index)
{
    if (const Result<float> value = ParseFloat(text)) {
        return *value;
    }
    Report("parameter " + std::to_string(index) + " \"" + std::string(text) + "\" is not a number");
    return std::nullopt;
}

// One flag covers all faults of the object, so after the first warning a different fault is silent
// too. This keeps a check that fails five times a second from filling the log.
void SaveObject::Report(const std::string& fault)
{
    if (reportedFault) {
        return;
    }
    reportedFault = true;
    Log::Warning(name() + ": " + fault + "; the " + type + " does nothing");
}

} // namespace facility
