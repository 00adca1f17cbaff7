/*
 * Turns a clip into a complete WAV image in memory: a 44-byte header of tags and sizes, then the
 * samples in their stored order.
 */
#include "engine/services/audio/WavWriter.hpp"

#include <string_view>

#include "engine/core/BinaryWriter.hpp"

namespace facility {

namespace {
void WriteTag(BinaryWriter& writer, std::string_view tag)
{
    for (const char letter : tag) {
        writer.WriteByte(static_cast<std::uint8_t>(letter));
    }
}
} // namespace

std::vector<std::uint8_t> EncodeWav(const PcmClip& clip)
{
    // Bytes of one sample across all channels: 2 for mono, 4 for stereo.
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    const auto blockAlign = static_cast<std::uint16_t>(channels * sizeof(std::int16_t));
    BinaryWriter writer;
    WriteTag(writer, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes of "WAVE", 24 of format chunk
    // and 8 of data header make 36.
    writer.WriteUInt32(36 + dataBytes);
    WriteTag(writer, "WAVEfmt ");
    writer.WriteUInt32(16);
    writer.WriteUInt16(1);
    writer.WriteUInt16(channels);
    writer.WriteUInt32(static_cast<std::uint32_t>(clip.frequency));
    // Bytes per second, so 22050 Hz mono gives 44100.
    writer.WriteUInt32(static_cast<std::uint32_t>(clip.frequency) * blockAlign);
    writer.WriteUInt16(blockAlign);
    writer.WriteUInt16(16);
    WriteTag(writer, "data");
    writer.WriteUInt32(dataBytes);
    for (const std::int16_t sample : clip.samples) {
        writer.WriteInt16(sample);
    }
    return writer.Take();
}

} // namespace facility
