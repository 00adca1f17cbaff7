// The pack start against a pack repository on this machine: what the device holds decides what is downloaded,
// one file after another, before the sounds and pictures are read and the menu follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/curl/CurlHttpBackend.hpp"
#include "engine/backends/libzip/ZipArchive.hpp"
#include "engine/backends/sndfile/SndfileDecoder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/archive/ArchiveLibrary.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/SlideGUI.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/PackFixtures.hpp"
#include "tests/support/PackServer.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

namespace fs = std::filesystem;

// Names the folder in the repository, the folder on the device and the stored preference. The JSON
// texts below spell it out again and have to change with it.
constexpr const char* packName = "TestPack";

// The tests run in the source folder; FACILITY_SOURCE_DIR names it when they are started from elsewhere.
fs::path SourceFolder()
{
    const char* named = std::getenv("FACILITY_SOURCE_DIR");
    return named != nullptr ? fs::path(named) : fs::current_path();
}

fs::path ServerScript() { return SourceFolder() / "tests/support/pack_server.py"; }

// A repository with one pack made by facility-tool from the fixture's loose pack, and a game on the manual clock
// whose stored pack is that one, with every service the chain uses.
class Packs_Chain : public testing::Test {
protected:
    // Prepares the repository, then the services, and last the stored choice of pack, all before a
    // registry exists. A test starts the chain itself with StartPack() and RunChain().
    Packs_Chain()
    {
        test::WriteLoosePack(loose.path());
        EXPECT_TRUE(test::MakePack(FACILITY_TOOL, loose.path(), repository / packName, "--image preview.png"));
        test::WriteFile(repository / "Database.json", R"({"names": ["TestPack"]})");
        platform.Start({.width = 80, .height = 60});
        headless.engine().AddHooks(web);
        headless.engine().AddHooks(render);
        Services& services = headless.engine().services();
        services.Provide<Preferences>(stored);
        services.Provide(folders);
        services.Provide(archives);
        // "MainMenuClassic" is where a finished chain ends. "MainMenu" is a place that does not
        // count as the menu, to which Reset() returns between cases.
        for (const char* scene : {"MainMenu", "MainMenuClassic"}) {
            headless.scenes().RegisterScene(scene, [](SceneManager&) {});
        }
        stored.SetString("mod", packName);
    }
    // The objects go first, while the archives, services and hooks they may use are still there.
    ~Packs_Chain() override
    {
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(render);
        headless.engine().RemoveHooks(web);
    }

    [[nodiscard]] fs::path PackOnDevice() const { return data.path() / "mods" / packName; }

    // Copies files of the repository's pack to the device, as an earlier start would have fetched them.
    void Fetched(const std::vector<const char*>& files)
    {
        fs::create_directories(PackOnDevice());
        for (const char* file : files) {
            const fs::path from = std::string(file) == "Mod.json" ? repository / packName / file
                                                                  : repository / packName / "Assets" / file;
            fs::copy_file(from, PackOnDevice() / file);
        }
    }

    // Creates the registry on an active object and fills it in before the next frame runs, so the
    // chain starts with the address, material list and bars in place. The server has to live until
    // RunChain() returns, as just its address is kept here.
    LoadFiles& StartPack(test::PackServer& server)
    {
        GameObject& object = headless.scenes().CreateObject("LoadFiles");
        auto& registry = object.AddComponent<LoadFiles>();
        registry.original = false;
        registry.modRepository = server.Url("/");
        // Ties the pack's picture to a material of the built-in content, which the first test then
        // expects to carry the new texture.
        registry.materials = {{"menublack.jpg", {"lcz_wall"}}};
        registry.Slid = Bar("Slid");
        registry.Slid2 = Bar("Slid2");
        return registry;
    }

    SlideGUI& Bar(const char* name)
    {
        GameObject& object = headless.scenes().CreateObject(name);
        headless.scenes().DontDestroyOnLoad(object); // read after the menu hop
        object.AddComponent<ui::Slider>().maxValue = 100.0F;
        return object.AddComponent<SlideGUI>();
    }

    // Runs frames, in real time so the downloads can arrive, until the menu or an error shows or ten seconds pass;
    // notes every file named in the status in turn.
    void RunChain(const LoadFiles& registry)
    {
        // The game runs on a manual clock but transfers need real time, hence a real deadline and
        // the short sleep at the end of each round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && !AtMenu()) {
            headless.Step();
            // Notes a status when it is not empty and differs from the last one noted. "sfx",
            // "sfx", "", "gfx" over four frames gives "sfx", "gfx". A text that comes and goes
            // within one frame is not seen, and a name that returns after an empty status is not
            // noted twice in a row.
            if (registry.downloading != (named.empty() ? std::string() : named.back()) &&
                !registry.downloading.empty()) {
                named.push_back(registry.downloading);
            }
            // File names of a pack hold no space, while error texts such as "HTTP 404" do. The
            // status was noted just above, so after an error the last entry of named is its text.
            if (registry.downloading.find(' ') != std::string::npos && web.IsIdle()) {
                return; // an error: the chain stops here
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Between the cases of a table: no registry, no pack on the device and no open pack file, away from the menu.
    void Reset()
    {
        // The order counts: the objects that use the pack go first, then the open archives are
        // closed, and then the files are deleted. An archive left open would let the next case
        // read the contents of the one before.
        headless.scenes().DestroyAllObjects();
        for (const char* file : {"sfx", "gfx", "other"}) {
            archives.Close(PackOnDevice() / file);
        }
        fs::remove_all(data.path() / "mods");
        named.clear();
        log.sink().Clear();
        // Leaves "MainMenuClassic", where the previous case may have ended. Otherwise AtMenu()
        // would be true from the start and RunChain() would return without running a frame. The
        // repository and its ".routes" file are left as they are.
        headless.scenes().LoadScene("MainMenu");
        headless.Step();
    }

    [[nodiscard]] bool AtMenu() { return headless.scenes().activeScene().name() == "MainMenuClassic"; }

    test::TempFolder loose;
    test::TempFolder repository;
    test::TempFolder data;
    test::HeadlessEngine headless;
    MemoryPreferences stored;
    ContentFolders folders{SourceFolder() / "data", data.path()};
    // Opened files stay open in the library until they are closed by path, which is why Reset()
    // does so for each of the three.
    ArchiveLibrary archives{&ZipArchive::Open};
    // This and the modules below keep hold of parts of the members above them, so the order of
    // declaration matters for both construction and destruction.
    HttpModule web{headless.engine().services(), std::make_shared<CurlHttpBackend>()};
    NullAudioService audio;
    SndfileDecoder decoder;
    AudioModule sounds{headless.scenes(), audio, &decoder};
    NullPlatformService platform{"/tmp"};
    RenderModule render{headless.scenes(), platform, std::make_unique<NullRenderService>(), "data"};
    // The status texts RunChain() has seen, in order: the files downloaded and, if the chain
    // failed, the error last.
    std::vector<std::string> named;
    ScopedLogCapture log;
};

TEST_F(Packs_Chain, AFreshPackIsFetchedFileByFileThenItsSoundsAndPicturesAreIn)
{
    test::PackServer server(ServerScript(), repository.path());
    LoadFiles& registry = StartPack(server);
    RunChain(registry);

    // The four names in this order show that the files are fetched one after another with the
    // description first.
    EXPECT_EQ(named, (std::vector<std::string>{"Mod.json", "sfx", "gfx", "other"}));
    ASSERT_TRUE(AtMenu()) << registry.downloading;
    EXPECT_TRUE(registry.downloading.empty());
    EXPECT_EQ(registry.Slid2->TargetInt, 0.0F) << "the overall bar is back at 0 once the downloads are done";
    for (const char* file : {"Mod.json", "sfx", "gfx", "other"}) {
        EXPECT_TRUE(fs::is_regular_file(PackOnDevice() / file)) << file;
    }
    const GameModSounds& table = registry.SelectedMod.sounds;
    // The table keeps its length and each sound its index: the second of the three files is
    // missing, yet the third is not moved up.
    ASSERT_EQ(table.OpenDoorSFX.size(), 3U);
    EXPECT_EQ(table.OpenDoorSFX[0]->name(), "DoorOpen1.mp3");
    EXPECT_FALSE(table.OpenDoorSFX[1]) << "a file the pack lacks leaves its entry empty";
    EXPECT_TRUE(LoadFiles::GetClip(table.HorrorSFX, "Horror8"));
    EXPECT_FALSE(table.BulletMissSFX) << "a slot a pack has no file for is cleared";
    ASSERT_NE(registry.GetTex("menublack.jpg"), nullptr);
    EXPECT_EQ(registry.GetTex("menublack.jpg")->width, 4);
    const Material* wall = render.scene().FindMaterial(render.assets().NamedMaterial("lcz_wall"));
    // The picture is found with and without its ending, and both names lead to the texture the
    // material now uses.
    EXPECT_EQ(wall->mainTexture.texture, registry.GetTex("menublack")->texture) << "the listed material is replaced";
    EXPECT_TRUE(registry.loadingScreenData.empty()) << "the chain never opens \"other\"";
}

TEST_F(Packs_Chain, WhatTheDeviceHoldsDecidesWhatIsFetched)
{
    struct Case {
        const char* name;
        std::vector<const char*> onDevice;
        std::vector<std::string> fetched;
    };
    // In the first case "other" is missing but "gfx" is there, so the pack counts as fetched and
    // named stays empty. In the second the missing "gfx" makes the chain go on from there, and
    // "sfx" does not show up in named because it is not transferred.
    const Case cases[] = {
        {"a fetched pack without \"other\": no transfer", {"Mod.json", "sfx", "gfx"}, {}},
        {"\"sfx\" without \"gfx\": \"gfx\" and \"other\" are fetched, \"sfx\" opened again",
         {"Mod.json", "sfx"},
         {"gfx", "other"}},
    };
    for (const Case& c : cases) {
        Reset();
        Fetched(c.onDevice);
        test::PackServer server(ServerScript(), repository.path());
        LoadFiles& registry = StartPack(server);
        RunChain(registry);
        EXPECT_EQ(named, c.fetched) << c.name;
        EXPECT_TRUE(AtMenu()) << c.name << ": " << registry.downloading;
        // The clip comes out of "sfx", so finding it shows that the file was opened in both cases
        // although neither downloads it.
        EXPECT_TRUE(LoadFiles::GetClip(registry.SelectedMod.sounds.HorrorSFX, "Horror8")) << c.name;
    }
}

TEST_F(Packs_Chain, AFailedDownloadStopsTheChainAndShowsWhy)
{
    // The routes replace the server's answer for a path by a status or a cut body. After the chain
    // stops, kept lists files that have to be on the device and missing the one that must not be.
    struct Case {
        const char* name;
        const char* routes;
        std::vector<const char*> onDevice;
        const char* error; // part of the status text
        std::vector<const char*> kept;
        const char* missing;
    };
    // In the first case "Mod.json" is on the device, "sfx" arrives, and "gfx" answers 404, so the
    // chain stops with two files kept. For the cut body the expected error is a single space: the
    // wording is left open, but a text with a space is an error and not a file name.
    const Case cases[] = {
        {"a 404 while \"gfx\" downloads keeps \"sfx\"",
         R"({"/TestPack/Assets/gfx": 404})",
         {"Mod.json"},
         "404",
         {"Mod.json", "sfx"},
         "gfx"},
        {"a body cut short leaves no file",
         R"({"/TestPack/Assets/sfx": "cut"})",
         {"Mod.json"},
         " ",
         {"Mod.json"},
         "sfx"},
        {"a pack the repository does not know", R"({"/TestPack/Mod.json": 404})", {}, "404", {}, "Mod.json"},
    };
    for (const Case& c : cases) {
        Reset();
        // For the case without files this still creates the pack's folder, which the listing at
        // the end of the loop needs, as it throws on a folder that does not exist.
        Fetched(c.onDevice);
        // Written before the server starts, and replaced for each case, because Reset() does not
        // clear it.
        test::WriteFile(repository / ".routes", c.routes);
        test::PackServer server(ServerScript(), repository.path());
        LoadFiles& registry = StartPack(server);
        RunChain(registry);
        // Another second of game time shows that the chain has really stopped and does not move on
        // to the menu after its error.
        headless.RunFor(1.0);
        EXPECT_FALSE(AtMenu()) << c.name;
        EXPECT_NE(registry.downloading.find(c.error), std::string::npos) << c.name << ": " << registry.downloading;
        for (const char* file : c.kept) {
            EXPECT_TRUE(fs::is_regular_file(PackOnDevice() / file)) << c.name << ": " << file;
        }
        EXPECT_FALSE(fs::exists(PackOnDevice() / c.missing)) << c.name;
        // Goes through the whole folder, so the remains of a download under another name would be
        // found too. Which of the two allowed files should be there is settled by kept and
        // missing.
        for (const fs::directory_entry& entry : fs::directory_iterator(PackOnDevice())) {
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(file == "Mod.json" || file == "sfx") << c.name << ": a stray file " << file;
        }
    }
}

TEST_F(Packs_Chain, APackFileThatNeverOpensStopsAfterItsSecondTry)
{
    // Spoiled in the repository before the copy below, so the device's file and a newly downloaded
    // one hold the same unreadable bytes. The first opening fails, "sfx" is fetched once more, the
    // second opening fails as well, and the chain ends with the error.
    test::WriteFile(repository / packName / "Assets/sfx", "not a zip file");
    Fetched({"Mod.json", "sfx", "gfx", "other"});
    test::PackServer server(ServerScript(), repository.path());
    LoadFiles& registry = StartPack(server);
    RunChain(registry);
    EXPECT_EQ(named.back(), "Cannot open pack file 'sfx'");
    EXPECT_EQ(std::count(named.begin(), named.end(), "sfx"), 1) << "fetched once, not without end";
    EXPECT_FALSE(AtMenu());
}

TEST_F(Packs_Chain, TheKindOfPackComesFromItsFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool loose;
    };
    // The second case holds a folder "SFX" and a file "sfx" side by side, so it needs a file
    // system that tells upper and lower case apart. "other" is left out, which must not cause a
    // download, as "gfx" is present.
    const Case cases[] = {
        {"a \"GFX\" folder only: loose", {"GFX/menublack.png"}, true},
        {"\"Mod.json\" beside loose folders: a bundle", {"Mod.json", "SFX/Door/DoorOpen1.mp3", "sfx", "gfx"}, false},
    };
    // A server that refuses everything: neither kind downloads "Mod.json".
    test::WriteFile(repository / ".routes", R"({"/TestPack/Mod.json": 500, "/TestPack/Assets/other": 500})");
    for (const Case& c : cases) {
        Reset();
        for (const std::string& file : c.files) {
            // The bundle's files come from the repository by way of Fetched(), the rest from the
            // loose pack. The comparison heeds case, so "SFX/Door/DoorOpen1.mp3" takes the second
            // way.
            if (file == "Mod.json" || file == "sfx" || file == "gfx") {
                Fetched({file.c_str()});
                continue;
            }
            fs::create_directories((PackOnDevice() / file).parent_path());
            fs::copy_file(loose / file, PackOnDevice() / file);
        }
        test::PackServer server(ServerScript(), repository.path());
        LoadFiles& registry = StartPack(server);
        RunChain(registry);
        EXPECT_EQ(registry.pcmod, c.loose) << c.name;
        EXPECT_EQ(log.sink().Contains("Detected PC MOD"), c.loose) << c.name;
        EXPECT_TRUE(AtMenu()) << c.name << ": " << registry.downloading;
        EXPECT_TRUE(std::find(named.begin(), named.end(), "Mod.json") == named.end()) << c.name;
    }
}

TEST_F(Packs_Chain, APacksOwnTipsShowOnTheLoadingScreen)
{
    // All four files are in place, so the chain needs no transfer. "other" is among them because
    // the tips are read from it.
    Fetched({"Mod.json", "sfx", "gfx", "other"});
    test::PackServer server(ServerScript(), repository.path());
    LoadFiles& registry = StartPack(server);
    RunChain(registry);
    ASSERT_TRUE(AtMenu());
    LoadFiles::instance = registry;
    // The chain leaves this file closed, so the test loads it by hand once the menu is reached.
    registry.WWWAssetBundle("other");
    ASSERT_EQ(registry.loadingScreenData.size(), 2U);
    EXPECT_EQ(registry.loadingScreenData[0].name, "Rusted doors");
    EXPECT_EQ(registry.loadingScreenData[1].descriptions, std::vector<std::string>{"Nobody answers the intercom."});
    ASSERT_TRUE(registry.loadingScreenData[1].imageSprite) << "the tip's picture comes from \"other\"";
    EXPECT_FALSE(archives.IsOpen(PackOnDevice() / "other")) << "closed once read";

    GameObject& screen = headless.scenes().CreateObject("LoadingScreen");
    // Kept inactive until the tips and the three objects are filled in; the screen then starts
    // with complete data when it is activated below.
    screen.SetActive(false);
    auto& loading = screen.AddComponent<VYRLoading>();
    VYRLoadingScreenData builtIn;
    builtIn.name = "Built-in tip";
    builtIn.descriptions = {"Blink."};
    // A tip of the screen's own, there to be passed over: the title checked below must be one of
    // the pack's.
    loading.VYRData = {builtIn};
    // The order is the index by which the objects are used: 0 the picture, 1 the title, 2 the
    // description.
    for (const char* part : {"Picture", "Title", "Description"}) {
        GameObject& object = headless.scenes().CreateObject(part);
        if (std::string(part) == "Picture") {
            object.AddComponent<ui::Image>();
        } else {
            object.AddComponent<ui::Text>();
        }
        loading.VYRObjects.emplace_back(object);
    }
    screen.SetActive(true);
    headless.Step();
    const std::string title = loading.VYRObjects[1]->GetComponent<ui::Text>()->text;
    // Either of the pack's two tips may come up, so both titles pass. The picture is compared just
    // for the second one, whose sprite was checked above.
    EXPECT_TRUE(title == "Rusted doors" || title == "The quiet ward") << title;
    if (title == "The quiet ward") {
        EXPECT_EQ(loading.VYRObjects[0]->GetComponent<ui::Image>()->spriteId(),
                  registry.loadingScreenData[1].imageSprite);
    }
}

} // namespace
} // namespace facility
