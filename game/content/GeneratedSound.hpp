#pragma once

#include <memory>
#include <mutex>

#include "engine/services/audio/AudioStream.hpp"
#include "engine/services/audio/PcmClip.hpp"
#include "engine/services/audio/StandInSound.hpp"

namespace facility {

// A stand-in mix played as a streamed clip: its format is known from the recipe alone, and the samples are
// generated once, when the clip is first played, then shared by every voice that plays it. The built-in table
// has about forty minutes of sound; generating it all when the registry wakes would stall the start-up.
class GeneratedSound final : public AudioStreamSource {
public:
    explicit GeneratedSound(StandInMix recipe);

    [[nodiscard]] AudioFormat format() const override { return shape; }
    [[nodiscard]] Result<std::unique_ptr<AudioStream>> Open() const override;

    // The samples, generated on the first call.
    [[nodiscard]] std::shared_ptr<const PcmClip> Samples() const;

private:
    StandInMix mix;
    AudioFormat shape;
    mutable std::mutex generating;
    mutable std::shared_ptr<const PcmClip> samples;
};

} // namespace facility
