/*
 * Collects content problems in one list instead of stopping at the first. Model files are loaded
 * first, then the model of each renderer found is checked for a mesh, and last each animation
 * found is checked for its model and clips. An empty result means that no check failed.
 */
#include "engine/services/model/ModelContentCheck.hpp"

#include <string>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"

namespace facility {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Builds the path from the object up to its root by putting each parent's name in front: for C
// under B under A it goes "C", "B/C", "A/B/C".
std::string PathOf(const GameObject& object)
{
    std::string path = object.name();
    for (const Transform* at = object.transform().parent(); at != nullptr; at = at->parent()) {
        path = at->gameObject().name() + "/" + path;
    }
    return path;
}

// Templates and scenes are checked once loaded, where their file is no longer known: the object path names the
// template.
std::string FileOf(const GameObject& object) { return object.IsTemplate() ? "templates" : "scenes"; }

void CheckAnimation(ModelLibrary& models, const AnimationLibrary& clips, const Animation& animation,
                    std::vector<ContentProblem>& problems)
{
    const GameObject& object = animation.gameObject();
    const LoadedModel* model = nullptr;
    // An animation may name no model; its clips must then all come from the library.
    if (!animation.model.empty()) {
        Result<const LoadedModel*> loaded = models.Load(animation.model);
        if (!loaded.ok()) {
            problems.push_back({FileOf(object), PathOf(object), "Animation.model", loaded.error()});
            // Without the model its clips can't be looked up, so going on would also report clips
            // that the model may well contain.
            return;
        }
        model = *loaded;
    }
    // Works on a copy, so the single clip can join the list without changing the component. A
    // missing clip named in both places is reported twice.
    std::vector<std::string> names = animation.clips;
    if (!animation.clip.empty()) {
        names.push_back(animation.clip);
    }
    for (const std::string& name : names) {
        // Either source is enough; the library is asked only when the model is absent or lacks the
        // clip.
        if ((model == nullptr || model->FindClip(name) == nullptr) && clips.FindClip(name) == nullptr) {
            problems.push_back({FileOf(object), PathOf(object), "Animation.clip",
                                "no clip " + Quoted(name) + (model != nullptr ? " in " + Quoted(model->name()) : "")});
        }
    }
}

} // namespace

std::vector<ContentProblem> CheckModelContent(ModelLibrary& models, const AnimationLibrary& clips,
                                              const SceneManager& scenes)
{
    std::vector<ContentProblem> problems;
    for (const std::string& file : models.FileNames()) {
        if (Result<const LoadedModel*> loaded = models.Load(file); !loaded.ok()) {
            // The object and field stay empty, because the fault lies in the model file itself and
            // not in something that names it.
            problems.push_back({"models/" + file, "", "", loaded.error()});
        }
    }
    for (const SkinnedMeshRenderer* renderer : scenes.FindObjectsOfType<SkinnedMeshRenderer>(true, true)) {
        const GameObject& object = renderer->gameObject();
        Result<const LoadedModel*> loaded = models.Load(renderer->model);
        if (!loaded.ok()) {
            problems.push_back({FileOf(object), PathOf(object), "SkinnedMeshRenderer.model", loaded.error()});
        } else if ((*loaded)->data().FirstMeshNode() < 0) {
            problems.push_back({FileOf(object), PathOf(object), "SkinnedMeshRenderer.model",
                                "the model " + Quoted(renderer->model) + " has no mesh"});
        }
    }
    for (const Animation* animation : scenes.FindObjectsOfType<Animation>(true, true)) {
        CheckAnimation(models, clips, *animation, problems);
    }
    return problems;
}

} // namespace facility
