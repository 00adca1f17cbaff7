/*
 * Checks that an image survives encoding to PNG and decoding, and that bad or oversized input
 * comes back as an error with a message. The refusal cases go through both DecodeImage and
 * ReadImageSize, and valid images follow so that a codec refusing everything would fail too.
 */
#include "engine/services/render/ImageCodec.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace facility {
namespace {

// Every pixel differs, so swapped rows or columns show up, and the alpha of 128 exposes a codec
// that drops or resets transparency.
Image TwoByTwo()
{
    // Bottom row red, green; top row blue, white.
    return {"tiles", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
}

// The path is relative to the working directory; a file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> Fixture(const std::string& name)
{
    std::ifstream in("tests/fixtures/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Render_ImageCodec, PngRoundTripKeepsPixelsAndRowOrder)
{
    Result<std::vector<std::uint8_t>> png = EncodePng(TwoByTwo());
    ASSERT_TRUE(png.ok()) << png.error();
    Result<Image> decoded = DecodeImage(*png);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 2);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, TwoByTwo().pixels);
    EXPECT_EQ(decoded->At(0, 1)[2], 255) << "blue at the top left";
}

TEST(Render_ImageCodec, RefusesWhatItShouldNotDecode)
{
    Image wide{"wide", 64, 1, std::vector<std::uint8_t>(64U * 4U, 200)};
    const std::vector<std::uint8_t> widePng = *EncodePng(wide);
    std::vector<std::uint8_t> truncated = *EncodePng(TwoByTwo());
    truncated.resize(truncated.size() / 2);
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ImageLimits limits;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"not PNG or JPEG", gif, {}},
        {"wider than the cap", widePng, {.maxWidth = 32}},
        {"more bytes than the cap", widePng, {.maxBytes = 16}},
        {"cut short", truncated, {}},
        {"a JPEG marker and nothing else", {0xFF, 0xD8, 0xFF, 0xE0}, {}},
        // Its scan decodes with an AC table the file never defines.
        {"a JPEG scan naming an undefined table", Fixture("scan-with-undefined-table.jpg"), {}},
    };
    // ReadImageSize must refuse the same inputs, even the JPEG whose damage lies in its scan and
    // not in its dimensions.
    for (const Case& c : cases) {
        const Result<Image> decoded = DecodeImage(c.bytes, c.limits);
        EXPECT_FALSE(decoded.ok()) << c.name;
        EXPECT_FALSE(decoded.error().empty()) << c.name;
        EXPECT_FALSE(ReadImageSize(c.bytes, c.limits).ok()) << c.name << ": nor is its size read";
    }
    // The width cap is inclusive: 64 pixels pass a cap of 64, while the case above fails at 32.
    // Reading the size leaves the pixels empty.
    EXPECT_TRUE(DecodeImage(widePng, {.maxWidth = 64}).ok());
    const Result<Image> size = ReadImageSize(widePng, {.maxWidth = 64});
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 1);
    EXPECT_TRUE(size->pixels.empty());
    const Result<Image> checker = DecodeImage(Fixture("checker.jpg"));
    EXPECT_TRUE(checker.ok()) << "a sound JPEG still decodes: " << (checker.ok() ? "" : checker.error());
}

} // namespace
} // namespace facility
