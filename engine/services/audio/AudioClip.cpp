/*
 * Ties a clip object to its entry in the audio service: destroying the object destroys the entry,
 * so the service must outlive it.
 */
#include "engine/services/audio/AudioClip.hpp"

#include "engine/services/audio/AudioService.hpp"

namespace facility {

AudioClip::AudioClip(AudioService& service, AudioClipId id, AudioClipInfo info)
    : owner(service), clipId(id), details(std::move(info))
{}

AudioClip::~AudioClip() { owner.DestroyClip(clipId); }

} // namespace facility
