/*
 * Looks up members that are named only by strings and reports those that do not resolve.
 * CheckNamedMembers runs three passes, over timed calls, button bindings and animation events,
 * which all append to one problem list and do not stop at the first finding. Timed calls and
 * buttons name a type and a method and share Unresolved; an animation event names just a method,
 * so its pass is looser. An empty result means that no pass had anything to report.
 */
#include "game/content/NamedMembers.hpp"

#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/ui/Button.hpp"
#include "game/content/TimedCallNames.hpp"

namespace facility {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string PathOf(const GameObject& object)
{
    // Walks up from the object and puts each parent's name in front: "Start" under "Panel" under
    // "Menu" gives "Menu/Panel/Start".
    std::string path = object.name();
    for (const Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent()) {
        path = parent->name() + "/" + path;
    }
    return path;
}

// Empty when the type is registered and has the method, else what is missing.
std::string Unresolved(const ComponentRegistry& registry, std::string_view type, std::string_view method)
{
    const ComponentType* found = registry.Find(type);
    if (found == nullptr) {
        return "no component type " + Quoted(type);
    }
    if (found->FindMethod(method) == nullptr) {
        return std::string(type) + " has no method " + Quoted(method) + " callable by name";
    }
    return {};
}

void CheckTimedCalls(const ComponentRegistry& registry, std::vector<ContentProblem>& problems)
{
    for (const TimedCallName& call : TimedCallNames()) {
        if (std::string missing = Unresolved(registry, call.type, call.method); !missing.empty()) {
            problems.push_back({"code", "", std::string(call.type) + "." + std::string(call.method),
                                "a timed call names a method that is not registered: " + missing});
        }
    }
}

void CheckButton(const ComponentRegistry& registry, const ui::Button& button, std::vector<ContentProblem>& problems)
{
    // The file is derived from the root object's name, so a button below the root "PauseMenu" is
    // reported under "templates/PauseMenu.json".
    const std::string file = "templates/" + button.transform().root().name() + ".json";
    for (std::size_t i = 0; i < button.onClickMethods.size(); ++i) {
        const std::string& binding = button.onClickMethods[i];
        const std::string field = "Button.onClickMethods[" + std::to_string(i) + "]";
        // The first dot splits the binding: "Door.Open" gives the type "Door" and the method
        // "Open". Without a dot there is nothing to look up, so the entry is reported and the next
        // one is checked.
        const std::size_t dot = binding.find('.');
        if (dot == std::string::npos) {
            problems.push_back({file, PathOf(button.gameObject()), field, Quoted(binding) + " is not \"Type.Method\""});
            continue;
        }
        const std::string_view type = std::string_view(binding).substr(0, dot);
        std::string missing = Unresolved(registry, type, std::string_view(binding).substr(dot + 1));
        // Targets are matched to methods by index, and their list may be shorter; a binding
        // without a target gets the registry check alone.
        const GameObject* target = i < button.onClickTargets.size() ? button.onClickTargets[i].Get() : nullptr;
        if (missing.empty() && target != nullptr) {
            const auto& components = target->components();
            // It is not enough that the type exists somewhere: the target itself must carry a
            // component with exactly this type name.
            const bool carries = std::any_of(components.begin(), components.end(),
                                             [type](const auto& component) { return component->TypeName() == type; });
            if (!carries) {
                missing = "the target " + Quoted(target->name()) + " has no " + std::string(type);
            }
        }
        if (!missing.empty()) {
            problems.push_back({file, PathOf(button.gameObject()), field, missing});
        }
    }
}

void CheckAnimationEvents(const std::filesystem::path& dataFolder, const ComponentRegistry& registry,
                          std::vector<ContentProblem>& problems)
{
    AnimationLibrary library;
    // The library's own problems are the door content check's to report.
    (void)library.LoadFolder(dataFolder);
    const std::vector<std::string> types = registry.Names();
    for (const AnimationClip* clip : library.Clips()) {
        for (const AnimationEvent& event : clip->events()) {
            // The event carries no type, so one registered type with such a method is enough.
            // Find's result is used without a null check because the names come from the same
            // registry.
            const bool received = std::any_of(types.begin(), types.end(), [&](const std::string& type) {
                return registry.Find(type)->FindMethod(event.method) != nullptr;
            });
            if (!received) {
                problems.push_back(
                    {"animations", clip->name(), "events",
                     "no component type has the method " + Quoted(event.method) + " that the event calls"});
            }
        }
    }
}

} // namespace

std::vector<ContentProblem> CheckNamedMembers(const std::filesystem::path& dataFolder, const SceneManager& scenes,
                                              const ComponentRegistry& registry)
{
    std::vector<ContentProblem> problems;
    CheckTimedCalls(registry, problems);
    for (const ui::Button* button : scenes.FindObjectsOfType<ui::Button>(true, true)) {
        CheckButton(registry, *button, problems);
    }
    CheckAnimationEvents(dataFolder, registry, problems);
    return problems;
}

} // namespace facility
