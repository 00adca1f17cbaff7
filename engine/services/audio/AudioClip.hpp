#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioTypes.hpp"

namespace facility {

class AudioService;

// A clip as the game holds it: a named sound loaded into an audio service. Whoever loads a clip owns it (the
// content registry's sound table, a pack loader); everything else keeps a Handle<AudioClip>, which reads as
// empty once the clip is unloaded. Destroying the clip frees it in its service.
class AudioClip : public HandleTarget {
public:
    AudioClip(AudioService& service, AudioClipId id, AudioClipInfo info);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    [[nodiscard]] const std::string& name() const { return details.name; }
    // Seconds at pitch 1.
    [[nodiscard]] float length() const { return details.length; }
    [[nodiscard]] int channels() const { return details.channels; }
    [[nodiscard]] int frequency() const { return details.frequency; }
    [[nodiscard]] AudioClipId id() const { return clipId; }
    [[nodiscard]] const AudioClipInfo& info() const { return details; }

private:
    AudioService& owner;
    AudioClipId clipId;
    AudioClipInfo details;
};

} // namespace facility
