// The hops of the start-up: first scene to resource loading, the first-start choice, and on to the menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/MemoryPreferences.hpp"
#include "game/content/FirstGameStart.hpp"
#include "game/content/MenuHop.hpp"
#include "game/content/PreGameLoading.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// Gives each test a headless engine with the start-up's scenes registered under their names and
// with preferences held in memory, which the test can fill and inspect directly.
class Content_StartUp : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* scene : {"GameStart", "OriginalGame", "ModGame", "MainMenu", "MainMenuClassic"}) {
            // The scenes are built empty, because the tests look only at which one becomes active.
            headless.scenes().RegisterScene(scene, [](SceneManager&) {});
        }
        headless.engine().services().Provide<Preferences>(preferences);
    }

    [[nodiscard]] std::string ActiveScene() { return headless.scenes().activeScene().name(); }

    // Declared before the engine on purpose: members are destroyed in reverse order, so the
    // engine, whose services refer to these preferences, goes first.
    MemoryPreferences preferences;
    test::HeadlessEngine headless;
};

TEST_F(Content_StartUp, TheMenuStyleChoosesTheMenuScene)
{
    struct Case {
        const char* name;
        std::optional<int> stored;
        const char* menu;
    };
    const Case cases[] = {
        {"missing: the classic menu, and 0 is stored", std::nullopt, "MainMenuClassic"},
        {"0: the classic menu", 0, "MainMenuClassic"},
        {"1: the 3D menu", 1, "MainMenu"},
        {"any other value: the 3D menu", -3, "MainMenu"},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so a value stored by an earlier case has to be removed or
        // the missing-key case would not be missing.
        preferences.DeleteAll();
        if (c.stored) {
            preferences.SetInt("mainMenuStyle", *c.stored);
        }
        LoadMainMenuByStyle(headless.scenes(), preferences);
        // The load is only asked for above; the new scene is active after the next step.
        headless.Step();
        EXPECT_EQ(ActiveScene(), c.menu) << c.name;
        // The fallback 99 is not used by any case, so a key that was never written shows up as 99
        // and cannot be mistaken for the stored 0.
        EXPECT_EQ(preferences.GetInt("mainMenuStyle", 99), c.stored.value_or(0)) << c.name;
    }
}

TEST_F(Content_StartUp, TheFirstSceneLoadsThePackSceneOnlyForAValidStoredPack)
{
    struct Case {
        const char* name;
        std::optional<std::string> mod;
        const char* scene;
    };
    const Case cases[] = {
        {"no pack stored", std::nullopt, "OriginalGame"},
        {"the built-in content", "original", "OriginalGame"},
        {"an empty name", "", "OriginalGame"},
        {"a name that climbs out of the packs folder", "../saves", "OriginalGame"},
        {"a name with a separator", "a/b", "OriginalGame"},
        {"a pack", "Blackout", "ModGame"},
    };
    for (const Case& c : cases) {
        preferences.DeleteAll();
        if (c.mod) {
            preferences.SetString("mod", *c.mod);
        }
        headless.scenes().CreateObject("StartUp").AddComponent<PreGameLoading>();
        // Two steps are run, one more than after a direct load, because the component must first
        // run itself before the scene it asks for can become active.
        headless.Step();
        headless.Step();
        EXPECT_EQ(ActiveScene(), c.scene) << c.name;
        // A refused name falls back to the built-in scene without being erased or replaced, and no
        // key is created where none was stored.
        EXPECT_EQ(preferences.HasKey("mod"), c.mod.has_value()) << c.name << ": the stored name is left as it is";
    }
}

TEST_F(Content_StartUp, TheFirstStartChoiceShowsItsPagesAndLoadsTheBuiltInGameASecondLater)
{
    test::SceneBuilder build(headless.scenes());
    GameObject& container = build.Object("Container").current();
    // The pages start hidden, so the checks after Mods() see a real change and not the initial
    // state.
    GameObject& mods = build.Object("ModsWindow").Inactive().current();
    GameObject& back = build.Object("BackButton").Inactive().current();
    GameObject& loading = build.Object("Loading").Inactive().current();
    auto& choice = build.Object("FirstGameStart").Add<FirstGameStart>();
    // The references are set before the first step, so they are in place when the component first
    // runs.
    choice.container = container;
    choice.ModsWindow = mods;
    choice.BackButton = back;
    choice.Loading = loading;
    headless.Step();

    choice.Mods();
    EXPECT_FALSE(container.activeSelf());
    EXPECT_TRUE(mods.activeSelf());
    EXPECT_TRUE(back.activeSelf());
    // Back() has to undo each of the three changes that Mods() made.
    choice.Back();
    EXPECT_TRUE(container.activeSelf());
    EXPECT_FALSE(mods.activeSelf());
    EXPECT_FALSE(back.activeSelf());

    choice.Original();
    EXPECT_FALSE(container.activeSelf());
    EXPECT_TRUE(loading.activeSelf());
    // The two runs bracket the delay of one second: after 0.9 s the scene must not have changed
    // yet, and after 1.1 s in total it must have. The loading page, in contrast, is expected at
    // once, before any time passes.
    headless.RunFor(0.9);
    EXPECT_NE(ActiveScene(), "OriginalGame");
    headless.RunFor(0.2);
    EXPECT_EQ(ActiveScene(), "OriginalGame");
}

} // namespace
} // namespace facility
