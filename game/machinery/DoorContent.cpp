/*
 * Checks the door content before it is needed and gathers each failure as a `ContentProblem`. A
 * fresh animation library is loaded from the data folder, then the controllers are looked up in
 * it, then the door templates are compared with it. A failed check does not stop the later ones,
 * so one run can report several problems, and an empty list means that none was found.
 */
#include "game/machinery/DoorContent.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/anim/Animator.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

// `DoorScript` tells its kinds apart by comparing its animator's controller with the ones the hub
// names.
constexpr std::array<std::string_view, 3> DoorControllers = {"door1", "door2", "cont"};
constexpr std::array<std::string_view, 2> SpawnedDoors = {"Door1", "Door2"};
// The same strings as `OpenState` and `CloseState` in DoorScript.cpp; a state renamed there has to
// change here too.
constexpr std::array<std::string_view, 2> DoorStates = {"Door1Open", "Door1Close"};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void CheckControllers(const AnimationLibrary& library, std::vector<ContentProblem>& problems)
{
    for (const std::string_view name : DoorControllers) {
        const AnimatorController* controller = library.FindController(name);
        if (controller == nullptr) {
            problems.push_back({"animations", "", "", "the doors need the controller " + Quoted(name)});
            // Without a controller there are no states to look up, so one problem stands for the
            // whole entry.
            continue;
        }
        for (const std::string_view state : DoorStates) {
            if (controller->FindState(state) == nullptr) {
                problems.push_back(
                    {"animations", "", "", "the controller " + Quoted(name) + " has no state " + Quoted(state)});
            }
        }
    }
}

void CheckTemplates(const AnimationLibrary& library, const SceneManager& scenes, std::vector<ContentProblem>& problems)
{
    for (const std::string_view name : SpawnedDoors) {
        const GameObject* door = scenes.FindTemplate(name);
        const std::string file = "templates/" + std::string(name) + ".json";
        if (door == nullptr) {
            problems.push_back({"templates", "", "", "the door spawner places the template " + Quoted(name)});
        } else if (door->GetComponent<NetworkObject>() == nullptr ||
                   door->GetComponentInChildren<DoorScript>(true) == nullptr) {
            problems.push_back({file, std::string(name), "", "a spawned door needs a NetworkObject and a DoorScript"});
        }
    }
    for (const GameObject* root : scenes.templates().GetRootGameObjects()) {
        if (root->GetComponentInChildren<DoorScript>(true) == nullptr) {
            continue;
        }
        // Each animator below a door template is tested, not just the one that moves the door.
        for (const Animator* animator : root->GetComponentsInChildren<Animator>(true)) {
            if (library.FindController(animator->controller) == nullptr) {
                problems.push_back({"templates/" + root->name() + ".json", animator->gameObject().name(),
                                    "Animator.controller", "no controller " + Quoted(animator->controller)});
            }
        }
    }
}

} // namespace

std::vector<ContentProblem> CheckDoorContent(const std::filesystem::path& dataFolder, const SceneManager& scenes)
{
    AnimationLibrary library;
    std::vector<ContentProblem> problems = library.LoadFolder(dataFolder);
    CheckControllers(library, problems);
    CheckTemplates(library, scenes, problems);
    return problems;
}

} // namespace facility
