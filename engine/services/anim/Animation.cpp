/*
 * Gathers named clips into an AnimationPlayer and forwards playback calls to it. Awake builds the
 * states, from the model's clips first and then from the library; OnEnable may start the default
 * clip, so it relies on Awake having run. Advance steps the player by the given seconds and sends
 * the methods of the events it returns to the object's behaviours. A request for a name without a
 * state logs a warning and returns false.
 */
#include "engine/services/anim/Animation.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationEvents.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/model/ModelLibrary.hpp"

namespace facility {

const ComponentType& Animation::StaticType()
{
    static const ComponentType type = ComponentType::Define<Animation>("Animation");
    return type;
}

void Animation::VisitFields(FieldVisitor& fields)
{
    fields.Field("clip", clip);
    fields.Field("clips", clips);
    fields.Field("playAutomatically", playAutomatically);
    fields.Field("model", model);
}

void Animation::Awake()
{
    // Goes first so that a model clip wins over a library clip of the same name, and so that
    // `clip` may name one of the model's.
    AddModelClips();
    const AnimationLibrary* library = scenes().services().Find<AnimationLibrary>();
    std::vector<std::string> names = clips;
    if (!clip.empty()) {
        // The default clip becomes a state even when `clips` leaves it out; if it is listed in
        // both, the check below skips the second.
        names.insert(names.begin(), clip);
    }
    for (const std::string& clipName : names) {
        if (player.Find(clipName) != nullptr) {
            continue;
        }
        // Without a library each name still unresolved gets its own warning, and the component
        // carries on with the states it has.
        AnimationClip* found = library != nullptr ? library->FindClip(clipName) : nullptr;
        if (found == nullptr) {
            Log::Warning("Animation on '" + name() + "': no clip '" + clipName + "'");
            continue;
        }
        player.AddState(clipName, Handle<AnimationClip>(found));
    }
}

void Animation::OnEnable()
{
    AnimationModule::MembersChanged(scenes());
    // Enabling the component again does not restart the default clip; automatic play belongs to
    // the first activation alone.
    if (activatedOnce) {
        return;
    }
    activatedOnce = true;
    if (playAutomatically && !clip.empty()) {
        Play();
    }
}

// Tells the module on leaving as OnEnable does on joining, since the set of enabled animations
// differs after both.
void Animation::OnDisable() { AnimationModule::MembersChanged(scenes()); }

void Animation::AddModelClips()
{
    if (model.empty()) {
        return;
    }
    ModelLibrary* models = scenes().services().Find<ModelLibrary>();
    const LoadedModel* loaded = models != nullptr ? models->Find(model) : nullptr;
    if (loaded == nullptr) {
        Log::Warning("Animation on '" + name() + "': no clips of model '" + model + "'");
        return;
    }
    for (const auto& modelClip : loaded->clips()) {
        // The first clip of a name is kept; later ones in the same model are passed over without a
        // warning.
        if (player.Find(modelClip->name()) == nullptr) {
            player.AddState(modelClip->name(), Handle<AnimationClip>(modelClip.get()));
        }
    }
}

bool Animation::Play() { return clip.empty() ? false : Play(clip); }

// Missing returns false in every case, so the right-hand side only adds the warning to a failed
// call.
bool Animation::Play(std::string_view stateName) { return player.Play(stateName) || Missing(stateName); }

bool Animation::CrossFade(std::string_view stateName, float fadeSeconds)
{
    return player.CrossFade(stateName, fadeSeconds) || Missing(stateName);
}

bool Animation::CrossFadeQueued(std::string_view stateName, float fadeSeconds)
{
    return player.CrossFadeQueued(stateName, fadeSeconds) || Missing(stateName);
}

void Animation::AddClip(const Handle<AnimationClip>& newClip, std::string stateName)
{
    if (!newClip) {
        Log::Warning("Animation on '" + name() + "': cannot add a missing clip as '" + stateName + "'");
        return;
    }
    player.AddState(std::move(stateName), newClip);
}

bool Animation::AddEvent(std::string_view clipName, float time, std::string method)
{
    return player.AddEvent(clipName, time, std::move(method)) || Missing(clipName);
}

void Animation::Advance(float seconds)
{
    const std::vector<std::string> methods = player.Advance(seconds, transform());
    // Events are dispatched once the player has finished its step, so a called method that plays
    // or stops clips does not interrupt that step.
    if (!methods.empty()) {
        DispatchAnimationEvents(gameObject(), methods);
    }
}

bool Animation::Missing(std::string_view stateName) const
{
    Log::Warning("Animation on '" + name() + "': no clip '" + std::string(stateName) + "'");
    return false;
}

} // namespace facility
