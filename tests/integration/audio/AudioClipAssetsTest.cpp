/*
 * Follows sound data through decoding into clips owned by the caller, using the silent audio
 * service so that no device is needed. It checks that destroying a clip also unloads it from the
 * service, and that failed loads name the clip concerned.
 */
#include "engine/services/audio/AudioClipAssets.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/AudioOutput.hpp"
#include "engine/backends/sndfile/SndfileEncoder.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility::test {
namespace {

TEST(Audio_ClipAssets, ClipsFromFilesAndMemoryBelongToTheirLoader)
{
    // Headless output plays nothing but still brings a real decoder.
    const AudioOutput output = OpenAudioOutput({.headless = true, .deviceName = {}});
    ASSERT_EQ(output.service->Name(), "null");
    ASSERT_NE(output.decoder, nullptr);
    StandInRecipe tone;
    tone.duration = 0.3F;
    const auto ogg = EncodeWithSndfile(SynthesizeStandIn(tone), EncodedAudio::OggVorbis);
    ASSERT_TRUE(ogg) << ogg.error();
    TempFolder folder;
    const auto path = folder.Write("music/Night Shift.ogg", std::string(ogg->begin(), ogg->end()));

    auto fromFile = LoadClipFromFile(*output.service, *output.decoder, path);
    auto fromMemory = LoadClipFromMemory(*output.service, *output.decoder, *ogg, "Assets/Sounds/hum.ogg");
    ASSERT_TRUE(fromFile) << fromFile.error();
    ASSERT_TRUE(fromMemory) << fromMemory.error();
    EXPECT_EQ((*fromFile)->name(), "Night Shift.ogg");
    // The tolerance leaves room for rounding and for the codec.
    EXPECT_NEAR((*fromFile)->length(), 0.3F, 0.01F);
    EXPECT_EQ((*fromMemory)->channels(), 1);

    // The first star opens the Result, the second the unique_ptr. The handle does not own the
    // clip, so the reset below ends it.
    const Handle<AudioClip> kept = **fromFile;
    // Copied now, because the clip cannot be asked once it is gone.
    const AudioClipId id = (*fromFile)->id();
    fromFile->reset();
    EXPECT_FALSE(kept) << "handles read as empty once the owner unloads the clip";
    EXPECT_FALSE(output.service->ClipInfo(id));
}

TEST(Audio_ClipAssets, FailuresSayWhichClipAndWhy)
{
    NullAudioService audio;
    const AudioOutput output = OpenAudioOutput({.headless = true, .deviceName = {}});
    struct Case {
        const char* name;
        Result<std::unique_ptr<AudioClip>> clip;
        const char* says;
    };
    // The loads run while this table is built, before the loop looks at any result.
    const Case cases[] = {
        {"missing file", LoadClipFromFile(audio, *output.decoder, "/nonexistent/gone.wav"), "gone.wav"},
        {"not a sound", LoadClipFromMemory(audio, *output.decoder, {'n', 'o', 'p', 'e'}, "notes.mp3"), "notes.mp3"},
        {"silent recipe", MakeStandInClip(audio, StandInMix{}, "Nothing"), "Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // error() is meaningful just for a failed Result, so success has to stop the test here.
        ASSERT_FALSE(c.clip);
        EXPECT_NE(c.clip.error().find(c.says), std::string::npos) << c.clip.error();
    }
}

} // namespace
} // namespace facility::test
