// The start-up chain on a headless engine with the built-in content: the first scene, resource loading and the
// menu the stored style selects, with the registry and the localisation surviving the scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/DebugBuild.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/SlideGUI.hpp"
#include "game/content/SoundSlots.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

class Scenario_Startup : public testing::Test {
protected:
    void SetUp() override
    {
        LoadBuiltInContent(headless.scenes(), headless.engine().components());
        if (HasFatalFailure()) {
            return;
        }
        folders = {GameApp::DefaultContentFolder(), persistent.path()};
        Services& services = headless.engine().services();
        services.Provide<AudioService>(audio);
        services.Provide<Preferences>(preferences);
        services.Provide(folders);
    }

    // Launches the game and runs until the scene is loaded; false when it never is.
    bool RunUntilScene(std::string_view scene, int maxFrames = 20)
    {
        return headless.RunUntil([&] { return headless.scenes().activeScene().name() == scene; }, maxFrames);
    }

    void Launch() { headless.scenes().LoadScene("GameStart"); }

    // The services outlive the engine, whose objects use them until they are destroyed.
    NullAudioService audio;
    MemoryPreferences preferences;
    Input input;
    test::TempFolder persistent;
    ContentFolders folders;
    test::HeadlessEngine headless;
};

TEST_F(Scenario_Startup, FirstStartReachesTheClassicMenuWithTheBuiltInContent)
{
    Launch();
    ASSERT_TRUE(RunUntilScene("OriginalGame"));
    // The built-in content hops on to the menu in the first frame of resource loading.
    headless.Step();
    EXPECT_EQ(headless.scenes().activeScene().name(), "MainMenuClassic");
    EXPECT_EQ(preferences.GetInt("mainMenuStyle", -1), 0);
    EXPECT_EQ(preferences.GetInt("antiAlias", -1), 0);
    EXPECT_EQ(preferences.GetString("language"), "system");

    headless.RunFor(1.0);
    EXPECT_EQ(headless.scenes().activeScene().name(), "MainMenuClassic");
    ASSERT_TRUE(LoadFiles::instance);
    ASSERT_TRUE(GameLanguage::l);
    EXPECT_EQ(LoadFiles::instance->gameObject().scene().kind(), Scene::Kind::Persistent);
    EXPECT_EQ(GameLanguage::l->gameObject().scene().kind(), Scene::Kind::Persistent);
    EXPECT_EQ(GameLanguage::l->loadedLanguage(), "English");
    EXPECT_NE((*GameLanguage::l)["game.ds.dna"], "game.ds.dna");
    EXPECT_NE(headless.scenes().Find("vyrlogo"), nullptr);

    // The registry made a clip for every entry of the built-in sound table.
    auto& sounds = LoadFiles::instance->SelectedMod.sounds;
    struct Counter final : GameModSounds::Visitor {
        void Clip(std::string_view slot, Handle<AudioClip>& clip) override
        {
            EXPECT_TRUE(clip) << slot;
            ++slots;
        }
        void List(std::string_view slot, std::vector<Handle<AudioClip>>& clips) override
        {
            EXPECT_FALSE(clips.empty()) << slot;
            for (const auto& clip : clips) {
                EXPECT_TRUE(clip) << slot;
                EXPECT_GT(clip->length(), 0.0F) << slot;
            }
            ++slots;
        }
        std::size_t slots = 0;
    } counter;
    sounds.Visit(counter);
    EXPECT_EQ(counter.slots, SoundSlotCount);

    const Handle<AudioClip> horror = LoadFiles::GetClip(sounds.HorrorSFX, "Horror1");
    ASSERT_TRUE(horror);
    EXPECT_EQ(horror->name(), "Horror1");
    ASSERT_TRUE(sounds.DoorCheckpoint);
    EXPECT_EQ(sounds.DoorCheckpoint->name(), "DoorCheckpoint");
}

TEST_F(Scenario_Startup, AStoredThreeDimensionalStyleReachesTheThreeDimensionalMenu)
{
    preferences.SetInt("mainMenuStyle", 1);
    Launch();
    EXPECT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_EQ(preferences.GetInt("mainMenuStyle"), 1);
}

TEST_F(Scenario_Startup, ASelectedPackGoesThroughThePackSceneAndAFailedFetchStaysThereWithItsError)
{
    ScopedLogCapture log;
    preferences.SetString("mod", "Blackout");
    ASSERT_TRUE(std::filesystem::create_directories(persistent / "mods/Blackout"));
    ASSERT_TRUE(std::filesystem::create_directories(persistent / "mods/Archive"));
    Launch();
    ASSERT_TRUE(RunUntilScene("ModGame"));
    headless.Step();
    LoadFiles& registry = *LoadFiles::instance;
    EXPECT_FALSE(registry.original);
    EXPECT_EQ(registry.selectedMod, "Blackout");
    EXPECT_EQ(registry.fileExtensionAudio, ".mp3");
    EXPECT_EQ(registry.gameMods, (std::vector<std::string>{"Archive", "Blackout"}));
    EXPECT_TRUE(registry.SelectedMod.modName.empty()) << "the pack is named only after the first wait";
    // The scene's progress bars and status line are interface objects.
    ASSERT_TRUE(registry.Slid && registry.Slid->Slid);
    ASSERT_TRUE(registry.Slid2 && registry.Slid2->Slid);
    EXPECT_EQ(registry.Slid->Slid->value(), 0.0F);
    const GameObject* status = headless.scenes().Find("LF_UIText");
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetComponent<ui::Text>(), nullptr);
    EXPECT_EQ(status->GetComponent<ui::Text>()->text, "Loading Resources\nPlease Wait");

    headless.RunFor(1.9);
    EXPECT_EQ(headless.scenes().activeScene().name(), "ModGame") << "the pack start waits 2 s";
    headless.RunFor(0.2);
    // The folder holds neither a description nor loose folders, so the description is fetched; this build has no
    // web access, and a failed download stops the chain with its error on the status line.
    EXPECT_EQ(registry.SelectedMod.modName, "Blackout");
    EXPECT_EQ(registry.DomainPath, registry.modRepository + "Blackout/Assets/");
    EXPECT_EQ(registry.downloading, "this build has no web access");
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "this build has no web access"));
    EXPECT_EQ(status->GetComponent<ui::Text>()->text, "Downloading\n'this build has no web access'");
    headless.RunFor(1.0);
    EXPECT_EQ(headless.scenes().activeScene().name(), "ModGame") << "no fallback: the error stays shown";
    EXPECT_FALSE(registry.original);
    // Nothing was cleared: the sound table is cleared only once the pack's description is there.
    ASSERT_TRUE(registry.SelectedMod.sounds.BulletMissSFX);
    EXPECT_EQ(LoadFiles::instance.Get(), &registry);
}

TEST_F(Scenario_Startup, InDebugBuildsRReloadsTheSceneOnAnyLaterScene)
{
    if (!DebugKeysOn) {
        GTEST_SKIP() << "the reload key exists in debug builds only";
    }
    headless.engine().services().Provide(input);
    Launch();
    ASSERT_TRUE(RunUntilScene("MainMenuClassic"));
    headless.Step();
    const Handle<GameObject> title = headless.scenes().Find("vyrlogo");
    ASSERT_TRUE(title);
    ASSERT_NE(headless.scenes().Find("DebugKeys"), nullptr) << "the keys travel with the registry";

    input.BeginFrame(std::vector<InputEvent>{InputEvent::Key(KeyCode::R, true)});
    headless.Step();
    input.BeginFrame({});
    headless.Step();
    EXPECT_EQ(headless.scenes().activeScene().name(), "MainMenuClassic");
    EXPECT_FALSE(title) << "the menu was built anew";
    EXPECT_NE(headless.scenes().Find("vyrlogo"), nullptr);
}

} // namespace
} // namespace facility
