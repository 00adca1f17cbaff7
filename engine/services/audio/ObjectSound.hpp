#pragma once

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class GameObject;

// The sound source of an object (its `AudioSource`), for the many callers that only hold the object. An object
// without a source, or an empty clip, plays nothing.
namespace ObjectSound {

// A one-shot over what the source plays.
void PlayOneShot(const GameObject& object, const Handle<AudioClip>& clip, float volumeScale = 1.0F);
// The source's own clip: set and played, looping or not.
void PlayClip(const GameObject& object, const Handle<AudioClip>& clip, bool loop);
// A looping clip stops looping (and finishes) or loops again.
void SetLooping(const GameObject& object, bool loop);
[[nodiscard]] bool IsPlaying(const GameObject& object);
void SetVolume(const GameObject& object, float volume);

} // namespace ObjectSound

} // namespace facility
