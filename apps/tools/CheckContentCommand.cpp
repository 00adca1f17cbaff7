#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "apps/tools/ToolCommand.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/content/LookedUpNames.hpp"
#include "game/facility/RoomContract.hpp"
#include "game/facility/SoundPlacements.hpp"
#include "game/machinery/DoorContent.hpp"

namespace facility::tool {

namespace {

// Loads every template and scene of the data folder, checks the names the game looks up in it, and lists every
// problem with its file, object path and field. Exits 1 when there is any.
int CheckContent(std::span<const std::string_view> args)
{
    if (args.size() > 1) {
        std::fputs("usage: facility-tool check-content [DATA_FOLDER]\n", stderr);
        return 2;
    }
    const std::string folder = args.empty() ? std::string("data") : std::string(args[0]);
    Engine engine(std::make_unique<ManualClock>());
    // Component types join the registry here as the engine and the game define them.
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        if (Status registered = add(engine.components()); !registered) {
            std::fprintf(stderr, "check-content: %s\n", registered.message().c_str());
            return 1;
        }
    }
    ContentLoader loader(engine.scenes(), engine.components());
    auto problems = loader.LoadFolder(folder);
    for (auto& problem : CheckLookedUpNames(folder, engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckRoomTemplates(engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckDoorContent(folder, engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckSoundPlacements(engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (const auto& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.Describe().c_str());
    }
    std::printf("check-content: %d templates, %d scenes, %zu problems\n", loader.templateCount(), loader.sceneCount(),
                problems.size());
    return problems.empty() ? 0 : 1;
}

const ToolCommand command("check-content",
                          "check-content [DATA_FOLDER]\n      load every template and scene of the "
                          "data folder (default: data) and report every problem",
                          CheckContent);

} // namespace

} // namespace facility::tool
