/*
 * Takes a synthesized stereo tone through encoding, decoding and clip loading, with the audio data
 * made at run time. The source tone is the reference for a whole decode, and the whole decode is
 * in turn the reference for block-by-block streaming, since a lossy format cannot be held to the
 * original samples. Refusals are checked by damaging a good WAV or by lowering the decoder's
 * limits under a good file. The clip loader cases run against the null audio service and look at
 * what it recorded about each clip: name, channels, length and whether it streams.
 */
#include "engine/backends/sndfile/SndfileDecoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backends/sndfile/SndfileEncoder.hpp"
#include "engine/services/audio/AudioClipLoader.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"
#include "engine/services/audio/WavWriter.hpp"

namespace facility {
namespace {

// Half a second of a tone, left and right a little apart so that a downmix is visible.
PcmClip StereoTone(float seconds = 0.5F)
{
    StandInRecipe recipe;
    recipe.duration = seconds;
    recipe.frequency = 44100;
    const PcmClip mono = SynthesizeStandIn(recipe);
    PcmClip stereo;
    stereo.channels = 2;
    stereo.frequency = mono.frequency;
    // Samples are interleaved left, right, so one mono sample becomes one stereo frame and the
    // frame count stays that of the mono clip.
    for (const auto sample : mono.samples) {
        stereo.samples.push_back(sample);
        stereo.samples.push_back(static_cast<std::int16_t>(sample / 2));
    }
    return stereo;
}

// The largest magnitude over both channels. An empty clip gives 0.
int Peak(const PcmClip& clip)
{
    int peak = 0;
    for (const auto sample : clip.samples) {
        // Widening to int leaves room for -32768, whose magnitude does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

std::vector<std::uint8_t> Encoded(const PcmClip& clip, EncodedAudio format)
{
    auto bytes = EncodeWithSndfile(clip, format);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. A failed encode is
    // recorded here and the caller carries on with an empty buffer.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

TEST(Audio_Decode, EachFormatDecodesFromMemory)
{
    const PcmClip tone = StereoTone();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Allowed difference from the tone in frames, and below it in peak sample value. Zero asks
        // for an exact match, which the WAV cases can meet because they store the 16-bit samples
        // unchanged.
        std::int64_t frameSlack;
        int peakSlack;
    };
    // Vorbis must keep the exact frame count while its peak may drift. The MP3 slack of 2304 is
    // two MP3 frames of 1152.
    const Case cases[] = {
        {"our own WAV", EncodeWav(tone), 0, 0},
        {"library WAV", Encoded(tone, EncodedAudio::Wav), 0, 0},
        {"Ogg Vorbis", Encoded(tone, EncodedAudio::OggVorbis), 0, 2000},
        // An MP3 frame holds 1152 samples, with the encoder's delay at the start; the library's MP3 writer
        // also comes out louder than what it was given.
        {"MPEG layer III", Encoded(tone, EncodedAudio::Mp3), 2304, 8000},
    };
    const SndfileDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names say nothing: the bytes decide the format.
        auto clip = decoder.Decode(c.bytes, "clip.bin");
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_EQ(clip->channels, 2);
        EXPECT_EQ(clip->frequency, 44100);
        EXPECT_NEAR(static_cast<double>(clip->frames()), static_cast<double>(tone.frames()),
                    static_cast<double>(c.frameSlack));
        EXPECT_NEAR(Peak(*clip), Peak(tone), c.peakSlack);
    }
}

TEST(Audio_Decode, AStreamReadsInBlocksAndRewinds)
{
    const auto bytes =
        std::make_shared<const std::vector<std::uint8_t>>(Encoded(StereoTone(), EncodedAudio::OggVorbis));
    const SndfileDecoder decoder;
    const auto whole = decoder.Decode(bytes, "tone.ogg");
    auto source = decoder.Open(bytes, "tone.ogg");
    ASSERT_TRUE(whole && source);
    auto stream = std::move((*source)->Open().value());

    const auto readAll = [&] {
        std::vector<std::int16_t> samples;
        // Room for 1000 stereo frames, so the half-second tone takes many reads and block edges
        // are crossed.
        std::vector<std::int16_t> block(2 * 1000);
        while (const std::size_t frames = stream->Read(block).value()) {
            // Read counts frames, not samples: 50 frames fill 100 entries. The rest of the block
            // still holds the previous read and must not be appended.
            samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        }
        return samples;
    };
    EXPECT_EQ(readAll(), whole->samples);
    ASSERT_TRUE(stream->Rewind());
    // The first pass ran to the end, so this one matches only if Rewind goes back to the very
    // first frame.
    EXPECT_EQ(readAll(), whole->samples);
}

TEST(Audio_Decode, MalformedOrUnwantedDataIsRefused)
{
    const auto wav = EncodeWav(StereoTone(0.05F));
    const auto ogg = Encoded(StereoTone(0.05F), EncodedAudio::OggVorbis);
    // Changes one byte in a fresh copy, so the damage of one case does not reach the next.
    const auto patched = [&](std::size_t offset, std::uint8_t value) {
        auto copy = wav;
        copy[offset] = value;
        return copy;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The patched cases rely on the usual WAV header layout, with the channel count from byte 22
    // and the sample rate from byte 24, both little-endian.
    const Case cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"a RIFF tag alone", {'R', 'I', 'F', 'F'}},
        {"a cut WAV header", {wav.begin(), wav.begin() + 30}},
        {"the start of an Ogg stream", {ogg.begin(), ogg.begin() + 60}},
        {"an AU file, a format the game does not take",
         {'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0x1F, 0x40, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"six channels", patched(22, 6)},
        {"no channels", patched(22, 0)},
        {"a sample rate of 16 Hz",
         [&] {
             // 44100 is stored as 0x44, 0xAC, 0, 0. Setting the lowest byte to 16 and the next to
             // 0 leaves a rate of exactly 16.
             auto copy = patched(24, 16);
             copy[25] = 0;
             return copy;
         }()},
    };
    const SndfileDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = decoder.Decode(c.bytes, "bad.wav");
        EXPECT_FALSE(clip);
        EXPECT_NE(clip.error().find("cannot decode 'bad.wav'"), std::string::npos) << clip.error();
    }
}

TEST(Audio_Decode, LimitsBoundSizeAndLength)
{
    const auto wav = EncodeWav(StereoTone());
    AudioDecodeLimits small;
    // One byte under the file's size, the tightest limit that must still refuse it.
    small.maxInputBytes = wav.size() - 1;
    EXPECT_FALSE(SndfileDecoder(small).Decode(wav, "big.wav"));

    AudioDecodeLimits brief;
    brief.maxFrames = 1000;
    const auto clip = SndfileDecoder(brief).Decode(wav, "long.wav");
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error(), "cannot decode 'long.wav': longer than the allowed length");
}

TEST(Audio_ClipLoader, LongClipsStreamAndClipsForTheWorldBecomeMono)
{
    NullAudioService audio;
    const SndfileDecoder decoder;
    const auto bytes = Encoded(StereoTone(), EncodedAudio::OggVorbis);
    struct Case {
        const char* name;
        AudioClipOptions options;
        bool streamed;
        int channels;
    };
    // The options are whether the clip is placed in the world and the length in seconds past which
    // it streams. The half-second tone lies under 10 and over 0.25, so the four rows cover both
    // choices in each combination.
    const Case cases[] = {
        {"short and flat", {false, 10.0F}, false, 2},
        {"short and placed", {true, 10.0F}, false, 1},
        {"long and flat", {false, 0.25F}, true, 2},
        {"long and placed", {true, 0.25F}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = LoadAudioClip(audio, decoder, bytes, "music.ogg", c.options);
        ASSERT_TRUE(clip) << clip.error();
        const auto info = audio.ClipInfo(*clip);
        EXPECT_EQ(info->name, "music.ogg");
        EXPECT_EQ(info->streamed, c.streamed);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_NEAR(info->length, 0.5F, 0.01F);
    }
}

TEST(Audio_ClipLoader, FilesAreNamedByTheirLastPathSegment)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("facility-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "Radio Song.MP3";
    {
        const auto bytes = Encoded(StereoTone(), EncodedAudio::Mp3);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    NullAudioService audio;
    const SndfileDecoder decoder;
    const auto clip = LoadAudioClipFile(audio, decoder, path);
    const auto missing = LoadAudioClipFile(audio, decoder, folder / "gone.wav");
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(audio.ClipInfo(*clip)->name, "Radio Song.MP3");
    EXPECT_FALSE(missing);
}

TEST(Audio_ClipLoader, StandInsLoadAsWav)
{
    NullAudioService audio;
    const SndfileDecoder decoder;
    StandInRecipe click{StandInWave::Noise};
    click.duration = 0.02F;
    const auto clip = LoadStandInClip(audio, decoder, click, "click");
    ASSERT_TRUE(clip) << clip.error();
    // The same recipe is synthesized again as the reference, so the trip through WAV may neither
    // drop nor add a frame.
    EXPECT_EQ(audio.ClipInfo(*clip)->frames, SynthesizeStandIn(click).frames());
}

} // namespace
} // namespace facility
