/*
 * Makes the contents of a small content pack in memory, writes them out as a loose folder, and
 * runs the pack tool on such a folder. The sound and picture makers return bytes as strings so
 * that they and plain text go through the same file writer.
 */
#include "tests/support/PackFixtures.hpp"

#include <cstdlib>
#include <fstream>

#include "engine/services/audio/PcmClip.hpp"
#include "engine/services/audio/WavWriter.hpp"
#include "engine/services/render/ImageCodec.hpp"

namespace facility::test {

// Every sample has the same level, 1000. The count must not be negative, as the cast to an
// unsigned size would make it huge.
std::string WavBytes(int samples)
{
    PcmClip clip{1, 22050, std::vector<std::int16_t>(static_cast<std::size_t>(samples), 1000)};
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    return {bytes.begin(), bytes.end()};
}

std::string PngBytes(int width, int height, const Color& color)
{
    Image image{.name = "", .width = width, .height = height, .pixels = {}};
    for (int i = 0; i < width * height; ++i) {
        for (const float channel : {color.r, color.g, color.b, color.a}) {
            // The cast cuts off the fraction, so 0.5 becomes 127. Channels must lie within 0 to 1
            // to fit a byte.
            image.pixels.push_back(static_cast<std::uint8_t>(channel * 255.0F));
        }
    }
    const auto bytes = EncodePng(image);
    // A failed encoding comes back as an empty string, not as an exception.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    // An output stream does not make missing folders, so they have to exist before it opens.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteLoosePack(const std::filesystem::path& folder)
{
    // The sounds carry an .mp3 name but hold WAV data.
    WriteFile(folder / "SFX/Door/DoorOpen1.mp3", WavBytes());
    WriteFile(folder / "SFX/Door/DoorOpen3.mp3", WavBytes());
    WriteFile(folder / "SFX/Horror/Horror8.mp3", WavBytes());
    WriteFile(folder / "GFX/menublack.png", PngBytes(4, 2, {1.0F, 0.0F, 0.0F, 1.0F}));
    WriteFile(folder / "GFX/UI/handsymbol.png", PngBytes(2, 2, {0.0F, 1.0F, 0.0F, 1.0F}));
    WriteFile(folder / "preview.png", PngBytes(8, 8, {0.0F, 0.0F, 1.0F, 1.0F}));
    WriteFile(folder / "Loadingscreens/tip.png", PngBytes(4, 4, {1.0F, 1.0F, 0.0F, 1.0F}));
    WriteFile(folder / "Loadingscreens/loadingscreens.txt", "[Rusted doors]\n"
                                                            "text=Every door of this pack creaks.\n"
                                                            "[The quiet ward]\n"
                                                            "alignx = left\n"
                                                            "imagepath = tip.png\n"
                                                            "text=Nobody answers the intercom.\n");
}

bool MakePack(const std::filesystem::path& tool, const std::filesystem::path& loose, const std::filesystem::path& out,
              const std::string& options)
{
    // The quotes keep a path with spaces as one argument; the options stay unquoted so that they
    // can hold several. Only standard output is dropped, so the tool's error output still shows in
    // the test log.
    const std::string command =
        "'" + tool.string() + "' pack make '" + loose.string() + "' '" + out.string() + "' " + options + " > /dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace facility::test
