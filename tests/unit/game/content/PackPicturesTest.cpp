// A content pack's pictures: how they are loaded from a loose pack, which names find them, and which material
// textures they replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/GetSprite.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/PackPicture.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/PackFixtures.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

namespace fs = std::filesystem;

// Holds an engine with a render module over the null renderer and one LoadFiles registry named
// `registry`. Tests fill the registry's picture list either directly with Picture() or from files
// under Pack() with LoadLoose(), and then ask it for sprites and textures.
class Content_PackPictures : public testing::Test {
protected:
    Content_PackPictures()
    {
        // The screen, the render hooks and the services are set up before the registry exists,
        // because the registry already runs during the steps further down.
        platform.Start({.width = 80, .height = 60});
        headless.engine().AddHooks(render);
        headless.engine().services().Provide(folders);
        headless.engine().services().Provide<Preferences>(stored);
        // Empty scenes under both menu names give the registry's hop to the menu somewhere to go.
        for (const char* scene : {"MainMenu", "MainMenuClassic"}) {
            headless.scenes().RegisterScene(scene, [](SceneManager&) {});
        }
        // The registry of the built-in content goes on to the menu and stays; the tests then load pictures.
        registry = &headless.scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        headless.Step();
        headless.Step();
        // Set only after the start-up steps, so those ran with the built-in content. The name has
        // to agree with the folder that Pack() returns, or the pictures written there would not be
        // found.
        registry->SelectedMod.modName = "Loose";
        registry->pcmod = true;
    }
    ~Content_PackPictures() override
    {
        // The objects go first, while the render module, preferences and folders they may use are
        // still alive. The hooks must then come off before the render member is destroyed, since
        // the engine is declared earlier and outlives it.
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(render);
    }

    // A picture of the pack list made in code, as a bundle pack would name it.
    void Picture(const std::string& name, int width = 2)
    {
        // One row of opaque white pixels at four bytes each: a width of 2 needs 8 bytes.
        Image image{.name = name, .width = width, .height = 1, .pixels = std::vector<std::uint8_t>(width * 4, 255)};
        const TextureId texture = *render.scene().CreateTexture(std::move(image));
        // Appended in call order, which the look-ups depend on when several names match.
        registry->SelectedMod.textures.push_back({name, texture, width, 1});
    }

    [[nodiscard]] std::string SpriteName(SpriteId sprite)
    {
        // An unknown sprite gives "none", so a failed look-up shows up as a text mismatch and not
        // as a null access.
        const SpriteData* made = render.scene().FindSprite(sprite);
        return made != nullptr ? made->name : "none";
    }

    // Pack pictures are made 2 pixels wide; the built-in pictures are larger.
    [[nodiscard]] float Width(SpriteId sprite)
    {
        const SpriteData* made = render.scene().FindSprite(sprite);
        return made != nullptr ? made->rect.width : 0.0F;
    }

    [[nodiscard]] fs::path Pack() const { return data.path() / "mods" / "Loose"; }

    // Loads the loose pack's pictures and waits until they are in and the menu hop is asked for.
    std::vector<std::string> LoadLoose()
    {
        // A message left from an earlier load would end the wait below at once, and pictures left
        // in the list would be counted as this pack's.
        log.sink().Clear();
        registry->SelectedMod.textures.clear();
        registry->LoadTextures();
        // The wait is bounded, so it can also end without the message; callers that care check the
        // log again.
        headless.RunUntil([&] { return log.sink().Contains("Textures Assigned. Loading Scene!"); }, 200);
        std::vector<std::string> names;
        for (const PackTexture& texture : registry->SelectedMod.textures) {
            names.push_back(texture.name);
        }
        return names;
    }

    // The order of the members matters. The folders need the path of `data`, and the render module
    // takes references to the scenes and the platform, so those are built before it and destroyed
    // after it.
    test::TempFolder data;
    test::HeadlessEngine headless;
    MemoryPreferences stored;
    ContentFolders folders{"data", data.path()};
    NullPlatformService platform{"/tmp"};
    RenderModule render{headless.scenes(), platform, std::make_unique<NullRenderService>(), "data"};
    LoadFiles* registry = nullptr;
    ScopedLogCapture log;
};

TEST_F(Content_PackPictures, PicturesAreFoundByTheirNameBeforeTheFirstDot)
{
    // The order is part of the test: "handsymbol.png" comes before "handsymbol.jpg", and
    // "wall_dirty" before "wall", so first and last matches give different answers.
    for (const char* name : {"menublack", "handsymbol.png", "wall_dirty", "handsymbol.jpg", "wall"}) {
        Picture(name);
    }
    const SpriteId fallback = render.assets().Sprite("back");
    struct Case {
        const char* name;
        const char* asked;
        const char* imageShows; // the image form: the last match
        const char* fallbackForm;
    };
    const Case cases[] = {
        {"a bundle picture matches a name with its extension", "menublack.jpg", "menublack", "menublack"},
        {"and the same name without", "menublack", "menublack", "menublack"},
        {"two pictures of one stem: the image takes the later, the fallback form the earlier", "handsymbol.png",
         "handsymbol.jpg", "handsymbol.png"},
        {"no match keeps the sprite and gives the fallback", "BlinkIcon.png", "back", "back"},
    };
    for (const Case& c : cases) {
        // A fresh image for each row, already showing the fallback, so that "back" afterwards
        // means the look-up left it alone.
        auto& image = headless.scenes().CreateObject("Image").AddComponent<ui::Image>();
        image.SetSprite(fallback);
        registry->GetSprite(c.asked, image);
        EXPECT_EQ(SpriteName(image.spriteId()), c.imageShows) << c.name;
        // The same question in both forms. For "handsymbol.png" the image ends up with the .jpg
        // picture, since later matches overwrite earlier ones, while this form returns the .png
        // one, the first match.
        EXPECT_EQ(SpriteName(registry->GetSprite(c.asked, fallback)), c.fallbackForm) << c.name;
    }
    const SpriteData* sprite = render.scene().FindSprite(registry->GetSprite("menublack", fallback));
    // The sprite made from a picture covers its full width and has its pivot in the corner at
    // zero, not in the centre.
    EXPECT_EQ(sprite->pivot, Vector2(0.0F, 0.0F));
    EXPECT_EQ(sprite->rect.width, 2.0F);
    ASSERT_NE(registry->GetTex("wall.png"), nullptr);
    EXPECT_EQ(registry->GetTex("wall.png")->name, "wall_dirty") << "the first name that contains the stem";
    EXPECT_EQ(registry->GetTex("ceiling"), nullptr);
    // Unlike GetTex, this look-up compares the whole stem and ignores letter case: "wall_dirty"
    // comes earlier in the list but is passed over for "wall".
    EXPECT_EQ(registry->GetTextureFile("WALL.jpg")->name, "wall");
    EXPECT_EQ(SpriteName(registry->GetSpriteFullName("handsymbol", fallback)), "back") << "the whole name must match";
}

TEST_F(Content_PackPictures, ABundlePictureReplacesTheListedMaterialsAndALoosePictureNone)
{
    Picture("menublack", 4);
    Picture("wall.jpg", 3);
    // A picture belongs to an entry when its name plus ".jpg" equals the entry's name. So
    // "menublack" finds its entry, while "wall.jpg" does not.
    registry->materials = {{"menublack.jpg", {"lcz_wall"}}, {"wall.jpg", {"lcz_floor"}}};
    // Read before AssignTextures runs, since the last check is that this texture has not changed.
    const TextureId floorBefore =
        render.scene().FindMaterial(render.assets().NamedMaterial("lcz_floor"))->mainTexture.texture;
    registry->AssignTextures();
    EXPECT_EQ(render.scene().FindMaterial(render.assets().NamedMaterial("lcz_wall"))->mainTexture.texture,
              registry->GetTex("menublack")->texture);
    EXPECT_EQ(render.scene().FindMaterial(render.assets().NamedMaterial("lcz_floor"))->mainTexture.texture, floorBefore)
        << "a loose picture keeps its extension, so \"wall.jpg\" would need \"wall.jpg.jpg\"";
}

// In the first and third rows the file listed last yields no picture, so finishing must depend on
// the number of loads that ended and not on the last one succeeding. The .jpg rows carry PNG bytes
// and still load, so the content decides how a picture is decoded. The "gfx" row also shows that
// the folder is found in lower case and that subfolders are searched, while "A.PNG" is left out
// for its extension.
TEST_F(Content_PackPictures, ALoosePacksPicturesAreInOnceEveryStartedLoadHasEnded)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        std::vector<std::string> loaded;
    };
    const std::string png = test::PngBytes(2, 2, Colors::white);
    const Case cases[] = {
        {"the last listed picture is a light map", {{"GFX/a.png", png}, {"GFX/z_lm.png", png}}, {"a.png"}},
        {"a light map in JPEG is a picture", {{"GFX/room_lm.jpg", png}}, {"room_lm.jpg"}},
        {"the last listed picture is broken", {{"GFX/a.png", png}, {"GFX/b.png", "not a picture"}}, {"a.png"}},
        {"letter case counts in the extension", {{"gfx/A.PNG", png}, {"gfx/sub/b.jpg", png}}, {"b.jpg"}},
        {"a \"GFX\" folder without pictures", {{"GFX/readme.txt", "none"}}, {}},
        {"no \"GFX\" folder at all", {{"SFX/Door/DoorOpen1.mp3", "x"}}, {}},
        {"a picture too large for the game", {{"GFX/huge.png", test::PngBytes(5000, 1, Colors::white)}}, {}},
    };
    for (const Case& c : cases) {
        // Removes the previous row's files, which would otherwise be loaded again and spoil the
        // comparison.
        fs::remove_all(Pack());
        for (const auto& [file, bytes] : c.files) {
            test::WriteFile(Pack() / file, bytes);
        }
        EXPECT_EQ(LoadLoose(), c.loaded) << c.name;
        // Checked again because the wait may have run out. It matters most for the rows that
        // expect no pictures, where an unfinished load would look the same as a correct one.
        EXPECT_TRUE(log.sink().Contains("Textures Assigned. Loading Scene!")) << c.name;
    }
}

TEST_F(Content_PackPictures, APictureGoneBeforeItsLoadIsLoggedAndTheRestLoad)
{
    test::WriteFile(Pack() / "GFX/a.png", test::PngBytes(2, 2, Colors::white));
    test::WriteFile(Pack() / "GFX/b.png", test::PngBytes(2, 2, Colors::white));
    log.sink().Clear();
    registry->LoadTextures();
    // Removed after LoadTextures has listed the folder but before a step lets the loads run, so
    // the load of b.png starts from a path that no longer exists. The failure must still count as
    // an ended load, or the closing message would not come.
    fs::remove(Pack() / "GFX/b.png");
    headless.RunUntil([&] { return log.sink().Contains("Textures Assigned. Loading Scene!"); }, 200);
    ASSERT_EQ(registry->SelectedMod.textures.size(), 1U);
    EXPECT_TRUE(log.sink().Contains("Cant Find File: " + (Pack() / "GFX/b.png").string()));
}

TEST_F(Content_PackPictures, TheComponentLeavesTheSpriteAloneWithTheBuiltInContent)
{
    Picture("menublack");
    // Nothing hands the registry to the GetSprite component, so the shared instance has to point
    // at this one.
    LoadFiles::instance = *registry;
    for (const bool original : {true, false}) {
        registry->original = original;
        // A new object for each round, so that the second round starts again from "back" and not
        // from what the first one left.
        GameObject& object = headless.scenes().CreateObject("Logo");
        auto& image = object.AddComponent<ui::Image>();
        image.sprite = "back";
        object.AddComponent<GetSprite>().spriteName = "menublack.jpg";
        headless.Step();
        EXPECT_EQ(SpriteName(image.spriteId()), original ? "back" : "menublack") << original;
    }
}

TEST_F(Content_PackPictures, AShownPictureIsThePacksWhereItHasOneAndTheBuiltInOneElsewhere)
{
    Picture("decal1");
    Picture("vest.png");
    LoadFiles::instance = *registry;
    struct Case {
        const char* name;
        bool pack;
        const char* builtIn;
        const char* packName;
        bool showsPack;
    };
    // The item named vest.jpg finds the picture vest.png because extensions are dropped before
    // comparing. In the "decal1" row the built-in and the pack's picture share one name, which is
    // why the checks below compare ids and not names.
    const Case cases[] = {
        {"the built-in content shows the built-in picture", false, "back", "decal1", false},
        {"a pack's picture of the same name", true, "decal1", "decal1", true},
        {"a pack's picture under the item's own name", true, "back", "vest.jpg", true},
        {"a pack without that picture keeps the built-in one", true, "back", "handsymbol.png", false},
        {"no pack name: always the built-in picture", true, "back", "", false},
    };
    for (const Case& c : cases) {
        registry->original = !c.pack;
        auto& image = headless.scenes().CreateObject("Picture").AddComponent<ui::Image>();
        auto& renderer = headless.scenes().CreateObject("Decal").AddComponent<SpriteRenderer>();
        ShowPackPicture(image, c.builtIn, c.packName);
        ShowPackPicture(renderer, c.builtIn, c.packName);
        // The empty fallback makes a missing pack picture stand out: it would give an empty id
        // here and not quietly turn into the built-in sprite.
        const SpriteId expected =
            c.showsPack ? registry->GetSprite(c.packName, SpriteId{}) : render.assets().Sprite(c.builtIn);
        EXPECT_EQ(image.spriteId(), expected) << c.name;
        EXPECT_EQ(renderer.spriteId(), expected) << c.name;
        // Only the shown sprite changes. The image's own `sprite` name must stay on the built-in
        // picture whichever one is displayed.
        EXPECT_EQ(image.sprite, c.builtIn) << c.name << ": the image still names its built-in picture";
    }
}

TEST_F(Content_PackPictures, TheLoadingScreensLogoAndButtonsShowThePacksPictures)
{
    Picture("QuickLoading");
    Picture("handsymbol.png");
    Picture("BlinkIcon.png");
    LoadFiles::instance = *registry;
    for (const bool pack : {false, true}) {
        registry->original = !pack;
        GameObject& screen = headless.scenes().CreateObject("LoadingScreen");
        // Kept inactive until the logo and buttons are wired, so that VYRLoading does not run with
        // empty handles. Activating it below applies the pictures at once, as the checks follow
        // without a step.
        screen.SetActive(false);
        auto& loading = screen.AddComponent<VYRLoading>();
        const auto image = [&](const char* sprite) {
            auto& shown = headless.scenes().CreateObject(sprite).AddComponent<ui::Image>();
            shown.sprite = sprite;
            return Handle<ui::Image>(shown);
        };
        loading.logo = image("QuickLoading");
        loading.interactButton = image("handsymbol");
        loading.blinkButton = image("BlinkIcon");
        loading.staminaButton = image("sprinticon");
        screen.SetActive(true);
        // Compared with `pack` so that one line covers both rounds: the width must be 2 with the
        // pack and must not be 2 without it.
        EXPECT_EQ(Width(loading.logo->spriteId()) == 2.0F, pack) << pack << ": the logo";
        EXPECT_EQ(Width(loading.interactButton->spriteId()) == 2.0F, pack) << pack << ": the use button";
        EXPECT_EQ(Width(loading.blinkButton->spriteId()) == 2.0F, pack) << pack << ": the blink button";
        EXPECT_EQ(loading.staminaButton->spriteId(), render.assets().Sprite("sprinticon"))
            << pack << ": the pack has no sprint picture, so the button keeps its own";
        headless.scenes().Destroy(screen);
        headless.Step();
    }
}

} // namespace
} // namespace facility
