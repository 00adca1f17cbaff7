/*
 * Follows interface text from its bytes to the quads drawn on screen. It covers UTF-8 decoding,
 * glyph lookup in a baked font atlas, layout inside a rectangle, and the choice between atlases of
 * different sizes. Drawing also notes font sizes that are wanted but not loaded, so a larger atlas
 * arrives in a fixed order: draw, take the missing sizes, add the atlas, draw again. The last test
 * lets the display world run that cycle by stepping it twice.
 */
#include "engine/services/ui/Text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/FontAtlas.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "engine/services/ui/Utf8.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

TEST(Ui_Text, Utf8DecodesAndReplacesMalformedSequences)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each malformed sequence collapses into a single replacement character, however many bytes it
    // has. C0 AF would spell a slash in two bytes where one suffices, and F4 90 80 80 would be
    // 110000 in hexadecimal, one past the last code point.
    const Case cases[] = {
        {"ASCII", "Door", U"Door"},
        {"two, three and four bytes", "\xC3\xAB\xE2\x80\xA6\xF0\x9F\x94\x91", U"\u00EB\u2026\U0001F511"},
        {"a lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"cut short at the end", "a\xE2\x80", U"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
    }
    // One character for each encoded length, from one byte to four, must survive encoding and
    // decoding.
    for (const char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(c)), std::u32string(1, c));
    }
}

TEST(Ui_Text, TheAtlasFallsBackForMissingGlyphsAndTextSitsInItsRectangle)
{
    Result<FontAtlas> loaded = FontAtlas::Load(std::string("data/") + FontAtlas::builtInFontFile, 32.0F);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    auto font = std::make_shared<const FontAtlas>(std::move(loaded).value());
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_TRUE(font->HasGlyph(U'\u0416')) << "Cyrillic";
    EXPECT_TRUE(font->HasGlyph(U'\u2026')) << "the last range fitted in the atlas";
    EXPECT_TRUE(font->HasGlyph(replacementCharacter));
    EXPECT_FALSE(font->HasGlyph(U'\u4E00'));
    // A missing glyph is recognised by its place in the atlas: it shares the texture coordinate of
    // the replacement character.
    EXPECT_EQ(font->GlyphFor(U'\u4E00').uv.x, font->GlyphFor(replacementCharacter).uv.x);
    EXPECT_GT(font->GlyphFor(U'W').advance, font->GlyphFor(U'i').advance);

    UiSystem ui;
    ui.SetScreenSize(800, 600);
    // The texture id is made up for the test. Draw only copies it into the quads, so no such
    // texture has to exist in the scene.
    ui.SetFont(font, TextureId{1, 1});
    const UiElementId canvas = ui.CreateCanvas("Canvas");
    // Centred on the 800 by 600 screen, the rectangle spans x from 250 to 550 and y from 270 to
    // 330, which the limits below build on.
    const UiElementId label = ui.CreateElement(canvas, "label", {.sizeDelta = {300, 60}});
    ui.Find(label)->text = UiText{.text = "Open door", .fontSize = 20, .alignment = TextAnchor::MiddleCenter};
    RenderScene scene;
    ui.Draw(scene);
    ASSERT_EQ(scene.Overlay().size(), 8U) << "one quad per visible glyph, none for the space";
    // Starts outside any possible position so that the first quad sets both edges.
    float left = 1e9F;
    float right = -1e9F;
    for (const OverlayQuad& quad : scene.Overlay()) {
        left = std::min(left, quad.rect.x);
        right = std::max(right, quad.rect.x + quad.rect.width);
        EXPECT_GT(quad.rect.y, 250.0F);
        EXPECT_LT(quad.rect.y + quad.rect.height, 350.0F);
    }
    EXPECT_NEAR((left + right) * 0.5F, 400.0F, 3.0F) << "centred";

    ui.Find(label)->text->text = "a long line that cannot fit in one row";
    ui.Find(label)->text->alignment = TextAnchor::UpperLeft;
    ui.Draw(scene);
    for (const OverlayQuad& quad : scene.Overlay()) {
        EXPECT_LE(quad.rect.x + quad.rect.width, 551.0F) << "wrapped inside the rectangle";
    }
}

TEST(Ui_Text, ATitleIsDrawnFromTheFontBakedAtItsSizeOnScreen)
{
    const std::string path = std::string("data/") + FontAtlas::builtInFontFile;
    UiSystem ui;
    ui.SetScreenSize(800, 600);
    ui.SetFont(std::make_shared<const FontAtlas>(FontAtlas::Load(path, 32.0F).value()), TextureId{1, 1});
    const UiElementId canvas = ui.CreateCanvas("Canvas");
    const UiElementId label = ui.CreateElement(canvas, "label", {.sizeDelta = {300, 60}});
    const UiElementId title = ui.CreateElement(canvas, "title", {.sizeDelta = {700, 200}});
    ui.Find(label)->text = UiText{.text = "i", .fontSize = 20};
    ui.Find(title)->text = UiText{.text = "W", .fontSize = 90};
    RenderScene scene;
    ui.Draw(scene);
    // The title's size of 90 leads to a request for 64, so the sizes asked for are not simply the
    // text's own. The small label adds no request.
    EXPECT_EQ(ui.TakeMissingFontSizes(), std::set<float>{64.0F}) << "the title asks for the larger size";
    const auto big = FontAtlas::Load(path, 64.0F);
    ASSERT_TRUE(big.ok()) << big.error();
    EXPECT_TRUE(big->HasGlyph(U'\u2026')) << "every range fits the larger atlas too";
    ui.AddFontSize(std::make_shared<const FontAtlas>(*big), TextureId{2, 1});

    ui.Draw(scene);
    EXPECT_TRUE(ui.TakeMissingFontSizes().empty());
    // Still two quads after two draws, one per letter, so Draw replaces the overlay instead of
    // adding to it. The label was created first and comes first.
    ASSERT_EQ(scene.Overlay().size(), 2U);
    EXPECT_EQ(scene.Overlay()[0].texture, (TextureId{1, 1})) << "small text keeps the small atlas";
    EXPECT_EQ(scene.Overlay()[1].texture, (TextureId{2, 1}));
    EXPECT_GT(scene.Overlay()[1].rect.height, 50.0F);
}

TEST(Ui_Text, TheInterfaceBakesTheFontFromTheContentFolderAtTheSizesInUse)
{
    test::DisplayWorld world;
    world.build.Object("Canvas").Add<ui::Canvas>().referenceResolution = {800.0F, 600.0F};
    world.build.Child("Title").Add<ui::RectTransform>().sizeDelta = {700.0F, 200.0F};
    auto& title = world.build.Add<ui::Text>();
    title.text = "FACILITY";
    title.fontSize = 90.0F;
    // Must be in place before the first step, so that warnings raised while the font is loaded are
    // captured too.
    ScopedLogCapture log;
    world.Step();
    ASSERT_FALSE(world.scene().Overlay().empty()) << "the font was found in the content folder";
    // Kept from the first step, when only the initial atlas is available, to show that the second
    // step switches to another one.
    const TextureId firstAtlas = world.scene().Overlay().front().texture;
    world.Step();
    EXPECT_TRUE(world.render->ui().TakeMissingFontSizes().empty()) << "the larger size was baked";
    ASSERT_FALSE(world.scene().Overlay().empty());
    EXPECT_NE(world.scene().Overlay().front().texture, firstAtlas) << "the title is drawn from the larger atlas";
    EXPECT_FALSE(log.sink().Contains(LogLevel::Warning, "interface texts"));
}

} // namespace
} // namespace facility
