/*
 * Turns a seed into a facility layout in JSON, in one of two ways. The plain way runs the layout
 * generator alone, with no engine. With rooms asked for, it sets up an engine, loads the data
 * folder and steps a manual clock frame by frame until the level build says its rooms stand, then
 * adds the placed rooms to the layout. The JSON goes to stdout, errors to stderr with status 2.
 */
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/tools/ToolCommand.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/LayoutJson.hpp"
#include "game/facility/MapGenerator.hpp"

namespace facility::tool {

namespace {

// At 0.02 s a frame the 2 s wait takes 100 frames, so a build needs about 117 of the 2000 frames
// allowed, which are 40 s of game time.
constexpr double FrameSeconds = 0.02;
// The rows take 17 frames and the repair waits 2 s; this is far beyond both.
constexpr int MaximumFrames = 2000;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "facility-tool layout: %s\n", message.c_str());
    return 2;
}

// The layout with "rooms" added: every room the headless level build placed, after the overlap repair.
Result<Json> LayoutWithRooms(int seed, const std::string& dataFolder)
{
    auto clock = std::make_unique<ManualClock>();
    // Taken before the move: the engine then owns the clock, but the object stays where it is, so
    // the reference holds while the engine keeps it.
    ManualClock& time = *clock;
    Engine engine(std::move(clock));
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        if (Status registered = add(engine.components()); !registered) {
            return Result<Json>::Error(registered.message());
        }
    }
    ContentLoader loader(engine.scenes(), engine.components());
    if (const auto problems = loader.LoadFolder(dataFolder); !problems.empty()) {
        return Result<Json>::Error(problems.front().Describe());
    }
    const Handle<MapGenerator> generator = SetUpGeneratedLevel(engine.scenes(), seed);
    generator->StartCoroutine(generator->CreateMap());
    // The handle is tested each time because a frame may destroy the generator; the test after the
    // loop then tells a finished build from a lost or slow one.
    for (int frame = 0; frame < MaximumFrames && generator && !generator->roomsStand(); ++frame) {
        time.Advance(FrameSeconds);
        engine.RunFrame();
    }
    if (!generator || !generator->roomsStand()) {
        return Result<Json>::Error("the level build did not finish");
    }
    std::vector<std::pair<std::string, Json>> members = LayoutToJson(generator->layout()).Members();
    members.emplace_back("rooms", PlacedRoomsJson(PlacedRooms(*generator)));
    return Json::FromObject(members);
}

// Prints the facility layout of a seed, with its forced room names, as one JSON object; with --rooms also the
// rooms a headless level build places from the built-in content.
int RunLayout(std::span<const std::string_view> args)
{
    const bool rooms = args.size() >= 2 && args[1] == "--rooms";
    // Accepts 7, 7 --rooms and 7 --rooms data. A second argument other than --rooms is refused
    // instead of ignored.
    if (args.empty() || (rooms ? args.size() > 3 : args.size() != 1)) {
        return Fail("expected SEED [--rooms [DATA_FOLDER]]");
    }
    const Result<int> seed = ParseInt(args[0]);
    if (!seed) {
        return Fail("SEED: " + seed.error());
    }
    if (!rooms) {
        const FacilityLayout layout = LayoutGenerator::Generate(*seed, Random::Shared().Source());
        std::printf("%s\n", LayoutToJson(layout).Dump().c_str());
        return 0;
    }
    const Result<Json> level = LayoutWithRooms(*seed, args.size() == 3 ? std::string(args[2]) : std::string("data"));
    if (!level) {
        return Fail(level.error());
    }
    std::printf("%s\n", level->Dump().c_str());
    return 0;
}

const ToolCommand command("layout",
                          "layout SEED [--rooms [DATA_FOLDER]]\n      print the facility layout of the integer SEED as "
                          "JSON: door codes, grid, forced\n      room names, MaxRooms, counts per zone and the "
                          "generator's log; with --rooms\n      also every room a level build from DATA_FOLDER "
                          "(default: data) places,\n      after the overlap repair: name, grid x and y, zone, "
                          "angle, shape",
                          RunLayout);

} // namespace

} // namespace facility::tool
