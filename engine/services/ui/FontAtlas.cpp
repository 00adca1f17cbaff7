/*
 * Bakes a font file into one coverage texture and a table of where each glyph lies in it. Load
 * reads the bytes with ReadFontFile and hands them to Build, which packs fixed code point ranges,
 * keeps the glyphs that succeeded, picks a fallback and converts the coverage to RGBA.
 * stb_truetype works with y down, while the results here use y up, so texture coordinates, glyph
 * boxes and pixel rows are all flipped. GlyphFor then answers from the table alone.
 */
#include "engine/services/ui/FontAtlas.hpp"

#include <array>
#include <fstream>
#include <iterator>

#include "engine/services/ui/Utf8.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace facility {

namespace {

// Wide enough for every baked range at the size.
int AtlasSizeFor(float bakeHeight) { return bakeHeight <= 32.0F ? 1024 : 2048; }
constexpr std::size_t maxFontFileBytes = 16U * 1024U * 1024U;

// A run of consecutive code points: {32, 95} covers 32 to 126.
struct CodeRange {
    int first;
    int count;
};
constexpr std::array<CodeRange, 6> bakedRanges{{
    {32, 95},    // ASCII
    {160, 224},  // Latin-1 and Latin Extended A
    {880, 144},  // Greek
    {1024, 256}, // Cyrillic
    {8208, 24},  // dashes, quotes, bullets, ellipsis
    {0xFFFD, 1}, // the replacement character, the fallback
}};

} // namespace

float FontAtlas::BakeHeightFor(float screenPixels)
{
    // Relies on bakeHeights being in ascending order. 20 gives 32 and 40 gives 64; anything above
    // the largest, such as 100, also gets 64.
    for (const float height : bakeHeights) {
        if (screenPixels <= height) {
            return height;
        }
    }
    return std::end(bakeHeights)[-1];
}

Result<FontAtlas> FontAtlas::Build(std::span<const std::uint8_t> fontFile, float bakeHeight)
{
    const int atlasSize = AtlasSizeFor(bakeHeight);
    stbtt_fontinfo info;
    if (fontFile.empty() ||
        stbtt_InitFont(&info, fontFile.data(), stbtt_GetFontOffsetForIndex(fontFile.data(), 0)) == 0) {
        return Result<FontAtlas>::Error("font file is not a TrueType font");
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(atlasSize) * atlasSize);
    // One array per range, sized before its data pointer is stored in ranges. The packer writes
    // through those pointers, so the arrays must not be resized until packing is done.
    std::vector<std::vector<stbtt_packedchar>> packed(bakedRanges.size());
    std::vector<stbtt_pack_range> ranges(bakedRanges.size());
    for (std::size_t i = 0; i < bakedRanges.size(); ++i) {
        packed[i].resize(static_cast<std::size_t>(bakedRanges[i].count));
        ranges[i] = {};
        ranges[i].font_size = bakeHeight;
        ranges[i].first_unicode_codepoint_in_range = bakedRanges[i].first;
        ranges[i].num_chars = bakedRanges[i].count;
        ranges[i].chardata_for_range = packed[i].data();
    }
    stbtt_pack_context context;
    // Stride 0 means tightly packed rows; the 1 leaves a pixel between glyphs, so neighbours do
    // not bleed into each other when the texture is filtered.
    if (stbtt_PackBegin(&context, coverage.data(), atlasSize, atlasSize, 0, 1, nullptr) == 0) {
        return Result<FontAtlas>::Error("font atlas could not be started");
    }
    // With missing code points skipped the packer reports failure for any of them, so what was packed is
    // checked glyph by glyph below instead.
    stbtt_PackSetSkipMissingCodepoints(&context, 1);
    stbtt_PackFontRanges(&context, fontFile.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);

    FontAtlas font;
    font.pixelHeight = bakeHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeHeight);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font.ascent = static_cast<float>(ascent) * scale;
    // Descent is negative below the baseline, so subtracting it adds its size. With ascent 1600,
    // descent -400, gap 100 and height 32, the scale is 0.016, the ascent 25.6 and the line height
    // 33.6.
    font.lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    const auto size = static_cast<float>(atlasSize);
    for (std::size_t r = 0; r < bakedRanges.size(); ++r) {
        for (int i = 0; i < bakedRanges[r].count; ++i) {
            const char32_t codePoint = static_cast<char32_t>(bakedRanges[r].first + i);
            // Characters the font lacks stay out of the table, so HasGlyph is false for them and
            // GlyphFor returns the fallback.
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint)) == 0) {
                continue;
            }
            const stbtt_packedchar& c = packed[r][static_cast<std::size_t>(i)];
            // The packed entries start zeroed, so a glyph that found no room still has no advance
            // and is left out.
            if (c.xadvance <= 0.0F) {
                continue;
            }
            Glyph glyph;
            // The bottom edge y1 becomes the lower v: in a 1024 atlas, rows 10 to 30 give v = 1 -
            // 30/1024 and height 20/1024. Likewise, offsets from -20 to 4 give a box starting at
            // -4 with height 24.
            glyph.uv = {c.x0 / size, 1.0F - c.y1 / size, (c.x1 - c.x0) / size, (c.y1 - c.y0) / size};
            glyph.box = {c.xoff, -c.yoff2, c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            glyph.advance = c.xadvance;
            font.glyphs.emplace(codePoint, glyph);
        }
    }
    // Serves as the test that packing worked at all, and guarantees that '?' exists for the
    // fallback below.
    if (!font.glyphs.contains(U'A') || !font.glyphs.contains(U'?')) {
        return Result<FontAtlas>::Error("font has no Latin letters or they did not fit the atlas");
    }
    const auto found = font.glyphs.find(replacementCharacter);
    font.fallback = found != font.glyphs.end() ? found->second : font.glyphs[U'?'];

    font.atlas.name = "font";
    font.atlas.width = atlasSize;
    font.atlas.height = atlasSize;
    font.atlas.pixels.resize(coverage.size() * 4U);
    for (int y = 0; y < atlasSize; ++y) {
        for (int x = 0; x < atlasSize; ++x) {
            // Reads rows from the bottom up: output row 0 comes from source row atlasSize - 1.
            const std::size_t source = static_cast<std::size_t>(atlasSize - 1 - y) * atlasSize + x;
            std::uint8_t* pixel = &font.atlas.pixels[(static_cast<std::size_t>(y) * atlasSize + x) * 4U];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = coverage[source];
        }
    }
    return font;
}

Result<FontAtlas> FontAtlas::Load(const std::string& path, float pixelHeight)
{
    Result<std::vector<std::uint8_t>> bytes = ReadFontFile(path);
    if (!bytes.ok()) {
        return bytes.status();
    }
    return Build(*bytes, pixelHeight);
}

Result<std::vector<std::uint8_t>> FontAtlas::ReadFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Result<std::vector<std::uint8_t>>::Error("font file '" + path + "' cannot be opened");
    }
    std::vector<std::uint8_t> bytes;
    char chunk[65536];
    // The last, shorter read sets the fail state but still delivers bytes, so gcount is checked
    // too; without it the file's tail would be lost.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        // Checked after each chunk, so an oversized file is refused at most one chunk past the
        // limit rather than read whole.
        if (bytes.size() > maxFontFileBytes) {
            return Result<std::vector<std::uint8_t>>::Error("font file '" + path + "' is too large");
        }
    }
    return bytes;
}

const Glyph& FontAtlas::GlyphFor(char32_t codePoint) const
{
    const auto found = glyphs.find(codePoint);
    return found != glyphs.end() ? found->second : fallback;
}

} // namespace facility
