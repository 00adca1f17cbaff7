#include <gtest/gtest.h>

#include "game/gameflow/GameStart.hpp"
#include "tests/unit/game/gameflow/SpineScene.hpp"

namespace facility {
namespace {

TEST(Scenario_GameStart, NewGameRunsTheLoadingTimelineToTheFirstTapAndIntoPlay)
{
    // The callback fills in the record that the loading screen starts from. The seed goes in both
    // as text and as the number made from it, and both must turn up in the hub.
    test::SpineScene game([](MainMenuPreferences& record) {
        record.originalSeed = "whatpumpkin";
        record.mapSeed = GameStart::GetIntFromSeed("whatpumpkin");
        record.normal = true;
    });
    VYRLoading& loading = *game.loading;
    EXPECT_EQ(loading.statusLine, "game.loadingscreen.preparing");

    game.engine.RunFor(1.0);
    game.Tap(); // before the doors stand: ignored
    EXPECT_TRUE(loading.gameObject().activeSelf());

    // 2 s to the host start, 0.5 s to the generator.
    game.engine.RunFor(1.0);
    EXPECT_TRUE(game.network.hosting);
    EXPECT_EQ(game.hub->GeneratorSeed, GameStart::GetIntFromSeed("whatpumpkin"));
    EXPECT_EQ(game.hub->originalSeed, "whatpumpkin");
    EXPECT_TRUE(game.gm->normal);
    EXPECT_EQ(loading.statusLine, "game.loadingscreen.0");

    ASSERT_TRUE(game.engine.RunUntil([&] { return loading.PlayerAndNpcsSpawned; }, 400));
    EXPECT_NEAR(loading.loadingProgress, 45.9F, 1e-3F);
    // The shown percentage drops the fraction: 45.9 reads as 45%, not 46%.
    EXPECT_EQ(loading.statusLine, "game.loadingscreen.mapgenerating 45%: game.loadingscreen.0");
    test::StandInPlayer* body = game.Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), Vector3(10.0F, 1.0F, 20.0F));
    // The body stands in the level but can't move yet; both switches come on with the tap.
    EXPECT_FALSE(body->movement);
    EXPECT_FALSE(body->characterController);
    // The whole list is compared, so a second spawn of the player would fail here too.
    EXPECT_EQ(game.network.players, (std::vector<std::pair<std::string, ClientId>>{{"FPSController(Clone)", 0}}));
    EXPECT_EQ(game.lever->Player.Get(), &body->gameObject());
    EXPECT_NE(game.scenes.Find("173(Clone)"), nullptr);
    EXPECT_NE(game.scenes.Find("MTFs(Clone)"), nullptr);
    EXPECT_EQ(game.scenes.FindObjectOfType<VYR173Spawner>(true), nullptr) << "the spawner runs once";

    ASSERT_TRUE(game.engine.RunUntil([&] { return loading.WaitForPlayer; }, 200));
    EXPECT_NEAR(loading.loadingProgress, 95.9F, 1e-3F);
    EXPECT_EQ(loading.statusLine, "game.loadingscreen.click");
    EXPECT_FALSE(loading.VYRObjects[4]->activeSelf()) << "the bar is hidden once the level stands";
    EXPECT_EQ(game.hub->AccessCode.size(), 4U);
    // The notes in the level must show the codes the hub holds, or the player would read a code
    // that opens nothing.
    EXPECT_EQ(test::TextOn(game.hub->burntnotecode), game.hub->AccessCode);
    EXPECT_EQ(test::TextOn(game.hub->doc372code), game.hub->MTCode);

    // The same tap that was ignored at 1 s counts now, because the screen is waiting for the
    // player.
    game.Tap();
    EXPECT_FALSE(loading.gameObject().activeSelf());
    EXPECT_FALSE(loading.WaitForPlayer);
    EXPECT_TRUE(loading.mapGenerated);
    EXPECT_EQ(body->started, "direct");
    EXPECT_TRUE(body->movement);
    EXPECT_TRUE(body->characterController);
    EXPECT_FALSE(game.hub->intro);
    EXPECT_TRUE(game.hub->lczlockdown);
    EXPECT_TRUE(game.hub->RDCEnabled);
    game.engine.Step();
    EXPECT_EQ(game.scenes.FindObjectOfType<MainMenuPreferences>(true), nullptr) << "the record ends with the screen";
}

TEST(Scenario_GameStart, TheSameSeedDrawsTheSameCodesWhateverTheTipsDo)
{
    std::vector<std::string> codes;
    for (const float tipSeconds : {0.0F, 3.0F}) {
        VYRLoadingScreenData special;
        special.name = "VYR-990";
        // The tip stays for 0 s in one run and 3 s in the other, so the tips change at different
        // times while the seed is the same.
        special.skipTime = tipSeconds;
        test::SpineScene game(
            [](MainMenuPreferences& record) {
                record.originalSeed = "CRUNCH";
                record.mapSeed = GameStart::GetIntFromSeed("CRUNCH");
            },
            {special});
        ASSERT_TRUE(game.engine.RunUntil([&] { return game.loading->DoorsSpawned; }, 600));
        // Both codes are joined into one string, so a difference in either shows up in the single
        // comparison at the end.
        codes.push_back(game.hub->AccessCode + game.hub->MTCode);
    }
    EXPECT_EQ(codes[0], codes[1]);
}

} // namespace
} // namespace facility
