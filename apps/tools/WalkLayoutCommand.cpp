/*
 * Runs the random-walk level generator in a headless engine and prints the resulting layout as
 * JSON. ParseOptions reads the seed and the overrides, and Walk loads the fixture scene, sets up
 * the generator of one zone, steps a manual clock through a few frames and collects the cells and
 * the log. The order inside Walk matters: the scene has to be loaded before its objects can be
 * found, and the fields have to be set before the frames that generate the layout.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/tools/ToolCommand.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/ContentLocation.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "game/facility/LevelGeneration.hpp"
#include "game/facility/MapSpriteSelector.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility::tool {

namespace {

constexpr std::string_view FixtureScene = "RandomWalkLayout";
// Ten frames of 0.02 s make 0.2 s, which lies between the two times named below.
constexpr double FrameSeconds = 0.02;
// Enough for the cells to place their rooms and the fixture's fitters to act at 0.1 s, short of the 2 s turn.
constexpr int Frames = 10;

// The optional fields stay empty unless their option is given, and Walk then keeps the value the
// scene has.
struct WalkOptions {
    int seed = 0;
    std::optional<Vector2> world;
    std::optional<int> rooms;
    int zone = 1;
};

// Bad options and a failed walk are both reported here, with the same exit status 2.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "facility-tool walk-layout: %s\n", message.c_str());
    return 2;
}

Result<WalkOptions> ParseOptions(std::span<const std::string_view> args)
{
    if (args.empty()) {
        return Result<WalkOptions>::Error("expected SEED [--world X Y] [--rooms N] [--zone Z]");
    }
    WalkOptions options;
    const Result<int> seed = ParseInt(args[0]);
    if (!seed) {
        return Result<WalkOptions>::Error("SEED: " + seed.error());
    }
    options.seed = *seed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view option = args[i];
        // The number of values an option takes serves both the bounds check and the step to the
        // next option.
        const std::size_t values = option == "--world" ? 2 : 1;
        const bool known = option == "--world" || option == "--rooms" || option == "--zone";
        // The last value sits at i + values and must exist. For `7 --world 10 4`, i is 1 and 1 + 2
        // = 3 is below the size 4; without the 4 the size is 3 and the option is refused.
        if (!known || i + values >= args.size()) {
            return Result<WalkOptions>::Error("unknown or incomplete option " + std::string(option));
        }
        if (option == "--world") {
            const Result<float> x = ParseFloat(args[i + 1]);
            const Result<float> y = ParseFloat(args[i + 2]);
            if (!x || !y) {
                return Result<WalkOptions>::Error("--world: expected two numbers");
            }
            options.world = Vector2(*x, *y);
        } else {
            const Result<int> value = ParseInt(args[i + 1]);
            if (!value) {
                return Result<WalkOptions>::Error(std::string(option) + ": " + value.error());
            }
            if (option == "--rooms") {
                options.rooms = *value;
            } else {
                options.zone = *value;
            }
        }
        // Skips the values only; the loop's own ++i then moves past the option name. In `7 --world
        // 10 4`, i goes from 1 to 3 and then to 4.
        i += values;
    }
    return options;
}

// Combines two sources: the grid position, type and doors come from the generator's room, the kind
// and angle from the cell's pick. The caller must pass a room and a cell that belong together.
Json CellJson(const Room& room, const MapSpriteSelector& cell)
{
    const MapSpriteSelector::KindAndAngle pick = cell.Pick();
    const auto& children = cell.transform().children();
    // The cell's first child is taken as the room placed there. A cell without children gets a
    // default Json, so the "room" key is present either way.
    const Json placed = children.empty() ? Json() : Json::FromString(StripClone(children.front()->gameObject().name()));
    return Json::FromObject({
        {"grid", Json::FromArray({Json::FromInt(static_cast<int>(room.gridPos.x)),
                                  Json::FromInt(static_cast<int>(room.gridPos.y))})},
        {"type", Json::FromInt(room.type)},
        {"doors", Json::FromObject({{"top", Json::FromBool(room.doorTop)},
                                    {"bottom", Json::FromBool(room.doorBot)},
                                    {"left", Json::FromBool(room.doorLeft)},
                                    {"right", Json::FromBool(room.doorRight)}})},
        {"kind", Json::FromInt(pick.kind)},
        {"angle", Json::FromFloat(pick.angle)},
        {"room", placed},
    });
}

// Loads the fixture scene, keeps the generator of the chosen zone (with the given fields) and switches the
// others off before they start, and runs the first frames.
Result<Json> Walk(const WalkOptions& options)
{
    auto clock = std::make_unique<ManualClock>();
    // The reference is taken before ownership moves into the engine. Moving the pointer does not
    // move the clock itself, so time can still be advanced from here.
    ManualClock& time = *clock;
    Engine engine(std::move(clock));
    // Component types are registered before the content is loaded, as the loader is handed this
    // registry.
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        if (Status registered = add(engine.components()); !registered) {
            return Result<Json>::Error(registered.message());
        }
    }
    ContentLoader loader(engine.scenes(), engine.components());
    if (const auto problems = loader.LoadFolder(FindContentFolder(ProgramFolder())); !problems.empty()) {
        return Result<Json>::Error(problems.front().Describe());
    }
    SceneManager& scenes = engine.scenes();
    scenes.LoadScene(FixtureScene);
    time.Advance(FrameSeconds);
    // One frame runs after the load request and before the lookups below, which search the scene's
    // objects.
    engine.RunFrame();
    RoomTemplates* hub = scenes.FindObjectOfType<RoomTemplates>();
    if (hub == nullptr) {
        return Result<Json>::Error("the scene " + std::string(FixtureScene) + " has no hub");
    }
    // The seed is set on the hub and not on a generator, and before the frames that produce the
    // layout.
    hub->GeneratorSeed = options.seed;
    LevelGeneration* walked = nullptr;
    for (LevelGeneration* generator : scenes.FindObjectsOfType<LevelGeneration>()) {
        if (generator->zone != options.zone) {
            // Generators of other zones are disabled so that the cells and the log come from the
            // chosen zone's walk.
            generator->SetEnabled(false);
            continue;
        }
        walked = generator;
        // value_or falls back to the generator's current value, so an option left out changes
        // nothing. If several generators shared the zone, all would be set up and the last one
        // reported.
        generator->worldSize = options.world.value_or(generator->worldSize);
        generator->numberOfRooms = options.rooms.value_or(generator->numberOfRooms);
    }
    if (walked == nullptr) {
        return Result<Json>::Error("the fixture has no generator of zone " + std::to_string(options.zone));
    }
    // Capturing begins after loading and setup, so "log" starts with the lines of the frames
    // below.
    ScopedLogCapture log;
    // The manual clock moves by the same step each frame, so the result does not depend on how
    // fast the machine runs.
    for (int frame = 0; frame < Frames; ++frame) {
        time.Advance(FrameSeconds);
        engine.RunFrame();
    }
    std::vector<Json> cells;
    const std::vector<MapSpriteSelector*> selectors =
        walked->gameObject().GetComponentsInChildren<MapSpriteSelector>(true);
    std::size_t next = 0;
    // Rooms and cells are paired by position alone: the first room with the first selector, and so
    // on. This relies on the cells being found in the order in which `rooms` is iterated, so a
    // change to either order would mix up the output. Rooms beyond the last selector are left out.
    for (const auto& [index, room] : walked->rooms) {
        if (next < selectors.size()) {
            cells.push_back(CellJson(room, *selectors[next++]));
        }
    }
    std::vector<Json> lines;
    for (const LogLine& line : log.sink().Lines()) {
        lines.push_back(Json::FromString(line.text));
    }
    return Json::FromObject({{"seed", Json::FromInt(options.seed)},
                             {"zone", Json::FromInt(options.zone)},
                             {"cells", Json::FromArray(cells)},
                             {"log", Json::FromArray(lines)}});
}

// Prints the random-walk layout of the fixture scene for a seed as one JSON object: its cells with their door
// sides and rooms, and every line logged.
int RunWalkLayout(std::span<const std::string_view> args)
{
    const Result<WalkOptions> options = ParseOptions(args);
    if (!options) {
        return Fail(options.error());
    }
    const Result<Json> walk = Walk(*options);
    if (!walk) {
        return Fail(walk.error());
    }
    std::printf("%s\n", walk->Dump().c_str());
    return 0;
}

const ToolCommand command("walk-layout",
                          "walk-layout SEED [--world X Y] [--rooms N] [--zone Z]\n      print the random-walk layout "
                          "of the fixture scene \"RandomWalkLayout\" for the\n      integer SEED as JSON: the "
                          "cells of zone Z (default 1) with grid position,\n      type, door sides, kind, angle and "
                          "room, and every line logged; --world\n      and --rooms replace the generator's world size "
                          "and room count",
                          RunWalkLayout);

} // namespace

} // namespace facility::tool
