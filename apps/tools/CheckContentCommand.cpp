/*
 * Checks a data folder without running the game: it registers the component types, loads the
 * folder into an engine that runs no frame, then hands the loaded scenes to a series of checks.
 * Their problems join one list, so a single run reports them together instead of stopping at the
 * first. The list goes to stderr, a summary line to stdout, and the exit status says whether the
 * list was empty. Only a failed registration ends the command early.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "apps/common/GameValues.hpp"
#include "apps/tools/ToolCommand.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/app/RunScript.hpp"
#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/model/ModelContentCheck.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "game/GameComponents.hpp"
#include "game/content/LookedUpNames.hpp"
#include "game/content/NamedMembers.hpp"
#include "game/facility/RoomContract.hpp"
#include "game/facility/SoundPlacements.hpp"
#include "game/machinery/DoorContent.hpp"

namespace facility::tool {

namespace {

// The values that the script's waits and assertions name.
void CheckScript(const std::filesystem::path& file, SceneManager& scenes, const ComponentRegistry& registry,
                 std::vector<ContentProblem>& problems)
{
    // A script that does not load adds one problem and ends only its own check; the scripts after
    // it are still read.
    Result<RunScript> script = RunScript::Load(file);
    if (!script) {
        problems.push_back({file.string(), "", "", script.error()});
        return;
    }
    for (std::size_t i = 0; i < script->steps.size(); ++i) {
        const ScriptStep& step = script->steps[i];
        // Other steps are passed over, as their name is no value: a log wait, for one, keeps its
        // text there.
        if (step.action != ScriptStep::Action::WaitValue && step.action != ScriptStep::Action::Assert) {
            continue;
        }
        if (Status named = CheckGameValueName(step.name, scenes, registry); !named) {
            // Steps are counted from 1, as in the script runner's messages: index 0 is reported as
            // step 1.
            problems.push_back({file.string(), "step " + std::to_string(i + 1), "value", named.message()});
        }
    }
}

// Loads every template and scene of the data folder, checks the names the game and the given scripts look up in
// it, and lists every problem with its file, object path and field. Exits 1 when there is any.
int CheckContent(std::span<const std::string_view> args)
{
    const std::string folder = args.empty() ? std::string("data") : std::string(args[0]);
    Engine engine(std::make_unique<ManualClock>());
    // Component types join the registry here as the engine and the game define them.
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        // The loader below is given this registry, so both sets of types must be in it before the
        // folder is loaded.
        if (Status registered = add(engine.components()); !registered) {
            std::fprintf(stderr, "check-content: %s\n", registered.message().c_str());
            return 1;
        }
    }
    ContentLoader loader(engine.scenes(), engine.components());
    auto problems = loader.LoadFolder(folder);
    // The checks from here on work on the scenes that were just loaded, so none of them may move
    // above LoadFolder.
    for (auto& problem : CheckLookedUpNames(folder, engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckRoomTemplates(engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckDoorContent(folder, engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    for (auto& problem : CheckNamedMembers(folder, engine.scenes(), engine.components())) {
        problems.push_back(std::move(problem));
    }
    // The first argument is the folder and the rest are scripts. The offset is capped at the
    // argument count because a subspan that starts past the end is undefined: no arguments give
    // offset 0, while data a b gives offset 1 and the scripts a and b.
    for (const std::string_view script : args.subspan(std::min<std::size_t>(args.size(), 1))) {
        CheckScript(script, engine.scenes(), engine.components(), problems);
    }
    for (auto& problem : CheckSoundPlacements(engine.scenes())) {
        problems.push_back(std::move(problem));
    }
    const GltfModelReader reader;
    ModelLibrary models(reader, folder);
    AnimationLibrary clips;
    (void)clips.LoadFolder(folder);
    for (auto& problem : CheckModelContent(models, clips, engine.scenes())) {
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
                          "check-content [DATA_FOLDER [SCRIPT...]]\n      load every template and scene of the "
                          "data folder (default: data), check the values the scripts name, and report every problem",
                          CheckContent);

} // namespace

} // namespace facility::tool
