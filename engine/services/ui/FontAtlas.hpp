#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/render/Image.hpp"
#include "engine/services/render/RenderState.hpp"

namespace facility {

// One character in the atlas: where it is (texture coordinates, v up) and how it sits on the baseline, in
// pixels at the atlas's size with y up.
struct Glyph {
    Rect uv;
    Rect box;
    float advance = 0.0F;
};

// A texture of the glyphs of one font (Latin-1 and Latin Extended A, Greek, Cyrillic and common punctuation), baked
// with stb_truetype. Characters the font lacks are drawn with the fallback glyph.
class FontAtlas {
public:
    // The interface's font, shipped in the content folder with its licence beside it.
    static constexpr const char* builtInFontFile = "fonts/DejaVuSans.ttf";

    // The sizes the interface's font is baked at: a text is drawn from the atlas of the first that is at least its
    // height on screen in pixels, so titles are drawn from glyphs as large as they are and never blown up.
    static constexpr float bakeHeights[] = {32.0F, 64.0F};
    [[nodiscard]] static float BakeHeightFor(float screenPixels);

    // Bakes a font shipped with the game (fonts are trusted content, not outside input).
    static Result<FontAtlas> Build(std::span<const std::uint8_t> fontFile, float pixelHeight = 32.0F);
    static Result<FontAtlas> Load(const std::string& path, float pixelHeight = 32.0F);
    // The bytes of a font file, refused when it is larger than any font the game ships.
    static Result<std::vector<std::uint8_t>> ReadFontFile(const std::string& path);

    [[nodiscard]] const Glyph& GlyphFor(char32_t codePoint) const;
    [[nodiscard]] bool HasGlyph(char32_t codePoint) const { return glyphs.contains(codePoint); }
    [[nodiscard]] float PixelHeight() const { return pixelHeight; }
    [[nodiscard]] float Ascent() const { return ascent; }
    [[nodiscard]] float LineHeight() const { return lineHeight; }
    // White pixels whose alpha is the glyph coverage, bottom row first, handed over once to become the texture
    // the glyphs are drawn from: the atlas keeps only where each glyph is, not a second copy of its pixels.
    [[nodiscard]] Image TakeAtlasImage() { return std::exchange(atlas, Image{}); }

private:
    Image atlas;
    std::unordered_map<char32_t, Glyph> glyphs;
    Glyph fallback;
    float pixelHeight = 0.0F;
    float ascent = 0.0F;
    float lineHeight = 0.0F;
};

} // namespace facility
