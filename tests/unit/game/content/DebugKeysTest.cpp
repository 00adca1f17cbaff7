/*
 * Drives the debug keys for screenshots and scene reload through a headless engine with scripted
 * key events. The screenshot fixture provides input, a render service that records requested
 * files, and in-memory preferences, then presses L frame by frame; the reload test counts how
 * often a scene is built. Both are skipped when debug keys are off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/DebugBuild.hpp"
#include "game/content/ScreenCapture.hpp"
#include "game/content/UtilityBehaviors.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

class Content_ScreenCapture : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DebugKeysOn) {
            GTEST_SKIP() << "the screenshot key exists in debug builds only";
        }
        Services& services = headless.engine().services();
        services.Provide(input);
        services.Provide<RenderService>(render);
        services.Provide<Preferences>(preferences);
    }

    // Presses L in each of `presses` frames and returns the files asked for.
    std::vector<std::string> PressL(int presses)
    {
        headless.scenes().CreateObject("DebugKeys").AddComponent<ScreenCapture>();
        // This frame carries no key, so the component has been through a step before the first
        // press.
        Frame({});
        for (int press = 0; press < presses; ++press) {
            Frame({InputEvent::Key(KeyCode::L, true)});
            // The release makes the next press a new key-down instead of a key still held.
            Frame({InputEvent::Key(KeyCode::L, false)});
        }
        std::vector<std::string> files;
        for (const auto& shot : render.Screenshots()) {
            files.push_back(shot.path);
        }
        return files;
    }

    void Frame(const std::vector<InputEvent>& events)
    {
        // Events go in before the step that reads them, and rendering comes after it.
        input.BeginFrame(events);
        headless.Step();
        render.Render();
    }

    Input input;
    NullRenderService render;
    MemoryPreferences preferences;
    test::TempFolder persistent;
    // Declared last and so destroyed first, while the services and the folder it was given still
    // exist.
    test::HeadlessEngine headless;
};

TEST_F(Content_ScreenCapture, ScreenshotsAreNumberedAndNamedAfterTheScreenWidth)
{
    render.Scene().SetScreenSize(1920, 1080);
    EXPECT_EQ(PressL(2), (std::vector<std::string>{"C:\\Screenshots\\ScreenShot_0_1920.png",
                                                   "C:\\Screenshots\\ScreenShot_1_1920.png"}));
    // The preference holds the next number: 0 and 1 are used, 2 is stored.
    EXPECT_EQ(preferences.GetInt("ScreenShot"), 2);
}

TEST_F(Content_ScreenCapture, WithADataFolderTheyGoToItsScreenshotsFolder)
{
    ContentFolders folders{persistent.path(), persistent.path()};
    // Must be provided before the key press; without these folders the path is the fixed one of
    // the test above.
    headless.engine().services().Provide(folders);
    // A stored count from an earlier run is continued, so the file gets number 7.
    preferences.SetInt("ScreenShot", 7);
    const std::vector<std::string> files = PressL(1);
    ASSERT_EQ(files.size(), 1U);
    const std::filesystem::path folder = persistent.path() / "screenshots";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(files.front(),
              folder.string() + "/ScreenShot_7_" + std::to_string(render.Scene().ScreenWidth()) + ".png");
}

// The reload key loads the active scene again, except a game scene whose hand-over record is gone: that one
// would sit on its loading screen for ever.
TEST(Content_ReloadKey, ReloadsTheSceneUnlessItIsAGameSceneWithoutItsHandOverRecord)
{
    if (!DebugKeysOn) {
        GTEST_SKIP() << "the reload key exists in debug builds only";
    }
    struct Case {
        const char* name;
        bool gameScene;
        bool handOverRecord;
        bool reloads;
    };
    // The record matters only for the game scene: the menu scene reloads without one.
    const Case cases[] = {
        {"a menu scene", false, false, true},
        {"the game scene while the menu's record is there", true, true, true},
        {"the game scene once the record is gone", true, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine, log and counter, so nothing carries over.
        test::HeadlessEngine headless;
        ScopedLogCapture log;
        Input input;
        headless.engine().services().Provide(input);
        int builds = 0;
        headless.scenes().RegisterScene("Scene", [&](SceneManager& scenes) {
            ++builds;
            if (c.gameScene) {
                // Inactive, so the loading screen does not start: only its presence matters here.
                GameObject& loading = scenes.CreateObject("Loading");
                loading.SetActive(false);
                loading.AddComponent<VYRLoading>();
            }
        });
        headless.scenes().LoadScene("Scene");
        GameObject& keys = headless.scenes().CreateObject("DebugKeys");
        keys.AddComponent<UtilityBehaviors>();
        // The scene asked for above is only switched in during the step below, so objects made in
        // between must be kept across loads.
        headless.scenes().DontDestroyOnLoad(keys);
        if (c.handOverRecord) {
            GameObject& record = headless.scenes().CreateObject("Record");
            // Inactive, so the component does not start; its presence is enough.
            record.SetActive(false);
            record.AddComponent<MainMenuPreferences>();
            headless.scenes().DontDestroyOnLoad(record);
        }
        headless.Step();
        // Leaves out the build of the first load, so only builds caused by R are counted.
        const int before = builds;
        for (const bool down : {true, false}) {
            const std::vector<InputEvent> events{InputEvent::Key(KeyCode::R, down)};
            input.BeginFrame(events);
            headless.Step();
        }
        EXPECT_EQ(builds - before, c.reloads ? 1 : 0) << c.name;
        // The warning must appear exactly when the reload is refused.
        EXPECT_EQ(log.sink().Contains(LogLevel::Warning,
                                      "The game scene cannot be loaded again: the menu's hand-over record is gone"),
                  !c.reloads)
            << c.name;
    }
}

} // namespace
} // namespace facility
