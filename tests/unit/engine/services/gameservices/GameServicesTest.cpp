/*
 * Checks GameServices against a scripted fake platform and against the null one. Requests go down
 * to the backend, and its answers wait in GameServices until Drain runs them on the calling
 * thread. Requests for cloud saves made before a successful sign-in are answered at once with an
 * error instead. Most checks therefore come in pairs, one before Drain and one after it.
 */
#include "engine/services/gameservices/GameServices.hpp"

#include <gtest/gtest.h>

#include "engine/services/gameservices/FakeGameServicesBackend.hpp"
#include "engine/services/gameservices/NullGameServicesBackend.hpp"

namespace facility {
namespace {

TEST(GameServices_Achievements, EachUnlockIsReportedOncePerSession)
{
    auto platform = std::make_shared<FakeGameServicesBackend>();
    GameServices services(platform);
    // This call comes before sign-in. It must not use up the one report for "escaped", or the id
    // would be missing from the platform's list below.
    services.Unlock("escaped");
    services.Init();
    EXPECT_FALSE(services.IsInitialised()) << "the answer arrives on the main thread";
    services.Drain();
    ASSERT_TRUE(services.IsInitialised());
    // Nine calls in three rounds leave two reports: repeats are swallowed and the empty id is
    // never passed on.
    for (int frame = 0; frame < 3; ++frame) {
        services.Unlock("escaped");
        services.Unlock("");
        services.Unlock("found_the_lab");
    }
    EXPECT_EQ(platform->Unlocked(), (std::vector<std::string>{"escaped", "found_the_lab"}));
}

TEST(GameServices_Achievements, ScreenInitialisesWhenNeeded)
{
    auto platform = std::make_shared<FakeGameServicesBackend>();
    GameServices services(platform);
    // Nothing has called Init yet. The request starts the sign-in itself and is remembered, so the
    // screen appears when Drain delivers the answer; the second request finds the services ready
    // and shows it at once.
    services.ShowAchievementsUI();
    EXPECT_EQ(platform->AchievementsScreensShown(), 0);
    services.Drain();
    EXPECT_EQ(platform->AchievementsScreensShown(), 1);
    services.ShowAchievementsUI();
    EXPECT_EQ(platform->AchievementsScreensShown(), 2);
    EXPECT_EQ(platform->InitCalls(), 1);
}

TEST(GameServices_Achievements, FailedSignInLeavesEverythingQuiet)
{
    auto platform = std::make_shared<FakeGameServicesBackend>();
    platform->SetSignInSucceeds(false);
    GameServices services(platform);
    // Starts as true so that a false afterwards proves the callback ran.
    bool answer = true;
    services.Init([&answer](bool signedIn) { answer = signedIn; });
    // Asked for while the sign-in is still pending. The failed answer must discard the waiting
    // screen, not show it late.
    services.ShowAchievementsUI();
    services.Drain();
    services.Unlock("escaped");
    EXPECT_FALSE(answer);
    EXPECT_FALSE(services.IsInitialised());
    EXPECT_EQ(platform->AchievementsScreensShown(), 0);
    EXPECT_TRUE(platform->Unlocked().empty());
}

TEST(GameServices_CloudSaves, NamesAndBytesArriveOnTheMainThread)
{
    auto platform = std::make_shared<FakeGameServicesBackend>();
    // Added in reverse order, so the sorted list expected below cannot be mere insertion order.
    platform->AddCloudSave("slot2", {2});
    platform->AddCloudSave("slot1", {1, 1});
    GameServices services(platform);

    std::string early;
    // Before sign-in the refusal arrives during the call itself, which is why it can be checked
    // without Drain.
    services.FetchSavedGameNames([&early](const Result<std::vector<std::string>>& names) { early = names.error(); });
    EXPECT_EQ(early, "Game services are not initialised");

    services.Init();
    services.Drain();
    std::vector<std::string> names;
    std::vector<std::uint8_t> bytes;
    std::string missing;
    services.FetchSavedGameNames([&names](const Result<std::vector<std::string>>& got) { names = *got; });
    services.ReadSavedGame("slot1", [&bytes](const Result<std::vector<std::uint8_t>>& got) { bytes = *got; });
    services.ReadSavedGame("slot9",
                           [&missing](const Result<std::vector<std::uint8_t>>& got) { missing = got.error(); });
    // The requests have been made but Drain has not run, so no callback may have fired yet.
    EXPECT_TRUE(names.empty());
    services.Drain();
    EXPECT_EQ(names, (std::vector<std::string>{"slot1", "slot2"}));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(missing, "no saved game 'slot9'");
}

TEST(GameServices_CloudSaves, OpenAndWriteAnswerOnTheMainThreadAndTheClientSettingReachesThePlatform)
{
    auto platform = std::make_shared<FakeGameServicesBackend>();
    platform->FailOpen("locked", "conflict");
    GameServices services(platform);
    std::string refused;
    services.WriteSavedGame("slot1", {3}, [&refused](const Status& written) { refused = written.message(); });
    EXPECT_EQ(refused, "Game services are not initialised");

    // The client setting is given before Init, and the platform is checked for it after sign-in.
    services.Configure("client-for-tests");
    services.Init();
    services.Drain();
    EXPECT_EQ(platform->ClientConfiguration(), "client-for-tests");
    std::vector<std::string> answers;
    const auto heard = [&answers](const Status& done) { answers.push_back(done.ok() ? "ok" : done.message()); };
    services.OpenSavedGame("slot1", heard);
    services.OpenSavedGame("locked", heard);
    services.WriteSavedGame("slot1", {3, 4}, heard);
    EXPECT_TRUE(answers.empty());
    services.Drain();
    // Answers come in the order of the requests, and the refused open of "locked" does not stop
    // the write queued after it.
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "conflict", "ok"}));
    EXPECT_EQ(platform->CloudSave("slot1"), (std::vector<std::uint8_t>{3, 4}));
}

TEST(GameServices_Null, DesktopReportsNotInitialised)
{
    GameServices services(std::make_shared<NullGameServicesBackend>());
    bool answer = true;
    services.Init([&answer](bool signedIn) { answer = signedIn; });
    services.Drain();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(services.IsInitialised());
}

} // namespace
} // namespace facility
