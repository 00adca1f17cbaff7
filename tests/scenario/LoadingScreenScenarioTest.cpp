// The loading screen of a new game as the window shows it: the built-in content headless, the menu's hand-over
// record, the game scene "GRID_Generation"; then what the screen's canvas, its music and the scene fog hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/player/PlayerFog.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Starts each test one frame into the game scene, with the hand-over record in place and loading
// pointing at the scene's loading screen. The tests then read or drive that component directly.
class Scenario_LoadingScreen : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        Start(HeadlessSettings());
        // Start reports its failures with fatal assertions, which end only that call; app and the
        // scenes must not be used after one.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 20));

        // What the new-game window leaves, with a fog reason an earlier level could have left behind.
        GameObject& holder = scenes().CreateObject("MainMenuPreferences");
        auto& record = holder.AddComponent<MainMenuPreferences>();
        record.server = true;
        record.originalSeed = "abc";
        // Both forms of the seed are handed over, the typed text and its number, and the number is
        // derived with the function the menu's own tests use as their reference.
        record.mapSeed = GameStart::GetIntFromSeed("abc");
        record.normal = true;
        // Has to come before the scene is loaded: the fog test passes only if starting the loading
        // screen clears this reason again.
        PlayerFog::Add("nvgoggles");
        scenes().LoadScene("GRID_Generation");
        // The scene change is carried out by the frame and not by LoadScene itself, so the loading
        // screen can be looked up only afterwards.
        app->Step();
        ASSERT_EQ(scenes().activeScene().name(), "GRID_Generation");
        loading = scenes().FindObjectOfType<VYRLoading>();
        ASSERT_NE(loading, nullptr);
    }

    // Text shown by one entry of VYRObjects: 1 is the tip's name, 2 its description and 5 the
    // status line. An entry without a Text component gives "(no text)", so a comparison fails with
    // a readable value; an index past the end throws from at().
    [[nodiscard]] std::string Shown(std::size_t entry) const
    {
        const ui::Text* text = loading->VYRObjects.at(entry)->GetComponent<ui::Text>();
        return text != nullptr ? text->text : "(no text)";
    }

    // A plain pointer into the loaded game scene, set by SetUp; it must not be used once that
    // scene has been left.
    VYRLoading* loading = nullptr;
};

TEST_F(Scenario_LoadingScreen, TheStatusLineAndTheTipsAreOnTheCanvas)
{
    EXPECT_EQ(Shown(5), GameText("game.loadingscreen.preparing"));
    EXPECT_FALSE(Shown(1).empty()) << "a built-in tip shows from the start";
    EXPECT_FALSE(Shown(2).empty());

    // Stops the pending tip change first. Otherwise it could pick a new tip while the test is
    // timing the descriptions of its own.
    loading->CancelInvoke("ChangeLoadScreen");
    VYRLoadingScreenData tip;
    tip.name = "VYR-173";
    tip.descriptions = {"Do not blink.", "It moved."};
    tip.skipTime = 1.0F;
    // With a single tip in the list the random choice has only one possible result, which makes
    // the texts below predictable.
    loading->VYRData = {tip};
    // Starts at the first description, whatever position the tip shown before had reached.
    loading->tips.desc = 0;
    ASSERT_TRUE(loading->tips.SelectRandom(loading->VYRData, Random::Cosmetic()));
    // SelectRandom only chooses; this call puts the chosen tip on the canvas and starts the timed
    // step through its descriptions.
    loading->ChangeLoadScreen();
    EXPECT_EQ(Shown(1), "VYR-173");
    EXPECT_EQ(Shown(2), "Do not blink.");
    // Just over the skip time of 1 s, enough for one step from the first description to the
    // second.
    RunFor(1.1);
    EXPECT_EQ(Shown(2), "It moved.");

    // The host starts at 2 s and the new game is dispatched.
    ASSERT_TRUE(RunUntil([&] { return Shown(5) == GameText("game.loadingscreen.0"); }, 60));
    EXPECT_EQ(loading->StatusLine(), Shown(5));
    // Other code writes the status line on the canvas too; the screen reads what is shown.
    loading->VYRObjects[5]->GetComponent<ui::Text>()->text = "Could not read the map";
    EXPECT_EQ(loading->StatusLine(), "Could not read the map");
}

// The tips of the scene file, as its loading screen's "VYRData" lists them.
std::vector<Json> TipsOfTheSceneFile()
{
    const auto text = ReadFileText(GameApp::DefaultContentFolder() / "scenes" / "GRID_Generation.json", 1024U * 1024U);
    // Folds a read error into the same Result as a parse error, so one check below handles both.
    const Result<Json> scene = text ? Json::Parse(*text) : Result<Json>::Error(text.error());
    if (!scene) {
        ADD_FAILURE() << scene.error();
        return {};
    }
    for (const Json& object : scene->Get("objects").Items()) {
        for (const Json& component : object.Get("components").Items()) {
            if (component.GetString("type") == "VYRLoading") {
                return component.Get("fields").Get("VYRData").Items();
            }
        }
    }
    return {};
}

TEST_F(Scenario_LoadingScreen, TheBuiltInTipsComeFromTheScene)
{
    const std::vector<Json> tips = TipsOfTheSceneFile();
    // Fatal, because the loop indexes VYRData by the number of tips in the file.
    ASSERT_EQ(loading->VYRData.size(), tips.size());
    // Two empty lists would have equal sizes and skip the loop, and back() at the end needs at
    // least one element.
    ASSERT_FALSE(tips.empty());
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const VYRLoadingScreenData& tip = loading->VYRData[i];
        EXPECT_EQ(tip.name, tips[i].GetString("name"));
        EXPECT_EQ(tip.descriptions.size(), tips[i].Get("descriptions").size()) << tip.name;
        EXPECT_EQ(tip.skipTime, tips[i].GetFloat("skipTime")) << tip.name;
        // The built-in tips bring no pictures: every one switches the background off and leaves
        // its image name empty.
        EXPECT_TRUE(tip.disableBackground) << tip.name;
        EXPECT_TRUE(tip.image.empty()) << tip.name;
    }
    // Pins the end of the list by name, so a tip appended to the scene file fails here until this
    // line follows.
    EXPECT_EQ(loading->VYRData.back().name, "VYR-990");
}

TEST_F(Scenario_LoadingScreen, TheScreenPlaysItsMusicToItsOwnListenerInABlackFog)
{
    const AudioSource* music = loading->music.Get();
    ASSERT_NE(music, nullptr);
    // Fatal, since the clip is dereferenced for its name on the next line.
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), "Menu");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    const AudioSource* ready = loading->ready.Get();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(ready->clip);
    EXPECT_EQ(ready->clip->name(), "Horror8");
    EXPECT_EQ(loading->al.Get(), loading->GetComponent<AudioListener>());
    // Needed beside the comparison above, which would also hold if both the field and the
    // component were null.
    EXPECT_NE(loading->al.Get(), nullptr);

    // SetUp added the reason "nvgoggles", so FogOn can be true only if the loading screen has
    // removed it.
    EXPECT_TRUE(PlayerFog::FogOn()) << "every reason to keep the fog off is gone";
    const SceneSettings& fog = RenderSettings::Scene(scenes());
    EXPECT_TRUE(fog.fog);
    EXPECT_EQ(fog.fogColor, Colors::black);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 0.0F);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 15.0F);
}

} // namespace
} // namespace facility
