/*
 * Finds the object's source anew on every call and passes the request on.
 */
#include "engine/services/audio/ObjectSound.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility::ObjectSound {

void PlayOneShot(const GameObject& object, const Handle<AudioClip>& clip, float volumeScale)
{
    if (auto* source = object.GetComponent<AudioSource>(); source != nullptr && clip) {
        source->PlayOneShot(clip, volumeScale);
    }
}

void PlayClip(const GameObject& object, const Handle<AudioClip>& clip, bool loop)
{
    // An empty clip changes nothing: the source keeps its clip and loop setting and goes on
    // playing.
    if (auto* source = object.GetComponent<AudioSource>(); source != nullptr && clip) {
        source->clip = clip;
        // Both fields must be set before Play, which hands them to the service at once.
        source->loop = loop;
        source->Play();
    }
}

void SetLooping(const GameObject& object, bool loop)
{
    if (auto* source = object.GetComponent<AudioSource>()) {
        // Only the field changes here; the service learns of it at the next sync or operation.
        source->loop = loop;
    }
}

bool IsPlaying(const GameObject& object)
{
    const auto* source = object.GetComponent<AudioSource>();
    return source != nullptr && source->isPlaying();
}

void SetVolume(const GameObject& object, float volume)
{
    if (auto* source = object.GetComponent<AudioSource>()) {
        source->volume = volume;
    }
}

} // namespace facility::ObjectSound
