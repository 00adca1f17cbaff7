/*
 * Runs the game-services component and its ad handler against fake account and ad backends and
 * checks the calls and log lines that result. ServicesRun wires both fakes into a headless engine
 * through the module; a test visits scenes, raises events or scripts answers, steps the engine and
 * then compares. Backend answers and events arrive in later frames, so the steps between such a
 * request and its check matter.
 */
#include "game/content/GPlayService.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/gameservices/FakeAdsBackend.hpp"
#include "engine/services/gameservices/FakeGameServicesBackend.hpp"
#include "engine/services/gameservices/GameServicesModule.hpp"
#include "game/content/ADGPlay.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A run with scripted account and ad services, a menu scene holding one game-services object and an empty game
// scene.
struct ServicesRun {
    // The module is hooked in before a scene loads, so the services it brings are there when
    // GPlayService starts.
    ServicesRun()
    {
        headless.engine().AddHooks(module);
        headless.scenes().RegisterScene(
            "Menu", [](SceneManager& scenes) { scenes.CreateObject("GameServices").AddComponent<GPlayService>(); });
        headless.scenes().RegisterScene("Game", [](SceneManager& scenes) { scenes.CreateObject("Level"); });
    }
    ~ServicesRun()
    {
        // Objects go first, while the module and its services are still hooked in.
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(module);
    }
    // The engine has this object's own module registered, so a run must not be copied.
    ServicesRun(const ServicesRun&) = delete;
    ServicesRun& operator=(const ServicesRun&) = delete;

    void Visit(std::string_view scene)
    {
        // The scene switches at the end of the first frame, its objects start in the second and the account's
        // answer arrives in the third.
        headless.scenes().LoadScene(scene);
        for (int frame = 0; frame < 3; ++frame) {
            headless.Step();
        }
    }
    [[nodiscard]] std::vector<GPlayService*> Services() { return headless.scenes().FindObjectsOfType<GPlayService>(); }
    [[nodiscard]] std::vector<ADGPlay*> Handlers() { return headless.scenes().FindObjectsOfType<ADGPlay>(); }
    // Counts calls whose recorded text equals the given one in full, arguments included.
    [[nodiscard]] long AdCalls(std::string_view call)
    {
        const std::vector<std::string> calls = ads->Calls();
        return std::count_if(calls.begin(), calls.end(), [call](const std::string& made) { return made == call; });
    }
    // Matches whole lines at whatever level; a line that only contains the text is not counted.
    [[nodiscard]] long LogLines(std::string_view text)
    {
        const std::vector<LogLine> lines = log.sink().Lines();
        return std::count_if(lines.begin(), lines.end(), [text](const LogLine& line) { return line.text == text; });
    }
    [[nodiscard]] std::vector<std::string> LogTexts()
    {
        std::vector<std::string> texts;
        for (const LogLine& line : log.sink().Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    // Declared before the engine, so the log is captured from its construction until after its
    // destruction.
    ScopedLogCapture log;
    // Both fakes are shared with the module, so a test can script and inspect them while the
    // engine uses them.
    std::shared_ptr<FakeGameServicesBackend> account = std::make_shared<FakeGameServicesBackend>();
    std::shared_ptr<FakeAdsBackend> ads = std::make_shared<FakeAdsBackend>();
    test::HeadlessEngine headless;
    GameServicesModule module{headless.engine().services(), account, ads};
};

// The text the fake ad backend records for a new banner; AdCalls needs it to the letter.
constexpr const char* banner = "CreateBanner unset 320x50";

TEST(Content_GPlayService, ALaterCopyAsksOnceForANewBannerAndRemovesItselfWhileOneAdHandlerServesTheRun)
{
    ServicesRun run;
    run.Visit("Menu");
    ASSERT_EQ(run.Services().size(), 1U);
    GPlayService* first = run.Services().front();
    ASSERT_EQ(run.Handlers().size(), 1U);
    ADGPlay* handler = run.Handlers().front();
    EXPECT_EQ(handler->gameObject().name(), "AdHandler");
    EXPECT_EQ(first->ads.Get(), handler);
    EXPECT_FALSE(first->found);
    // The full list also shows that the start makes no other ad call and keeps this order.
    EXPECT_EQ(run.ads->Calls(),
              (std::vector<std::string>{banner, "LoadBanner", "CreateInterstitial unset", "LoadInterstitial"}));
    EXPECT_EQ(run.LogLines("Starting ads"), 1);
    EXPECT_EQ(run.LogLines("Starting game services"), 1);
    EXPECT_EQ(run.account->InitCalls(), 1);

    run.Visit("Game");
    // The second visit builds another GPlayService, which finds the first, has the handler renew
    // the banner and then removes itself.
    run.Visit("Menu");
    EXPECT_EQ(run.Services(), (std::vector<GPlayService*>{first})) << "the copy of the menu removed itself";
    EXPECT_EQ(run.Handlers(), (std::vector<ADGPlay*>{handler}));
    // One banner dates from the start and one from the copy; the single DestroyBanner belongs to
    // that renewal.
    EXPECT_EQ(run.AdCalls(banner), 2);
    EXPECT_EQ(run.AdCalls("DestroyBanner"), 1);
    // The copy's request also tries an interstitial, as LoadAd does, and none has been loaded.
    EXPECT_EQ(run.LogLines("Interstitial is not ready yet"), 1);
    EXPECT_EQ(run.LogLines("Starting game services"), 1);
    EXPECT_EQ(run.account->InitCalls(), 1);
}

TEST(Content_GPlayService, HideBannerTakesTheBannerDownInTheNextFrameOnly)
{
    ServicesRun run;
    run.Visit("Menu");
    ADGPlay& handler = *run.Handlers().front();
    handler.HideBanner();
    // HideBanner only notes the wish; the handler acts on it in its next step.
    EXPECT_EQ(run.AdCalls("DestroyBanner"), 0);
    run.headless.Step();
    EXPECT_EQ(run.AdCalls("DestroyBanner"), 1);
    EXPECT_FALSE(handler.prevShowBanner);
    run.headless.Step();
    // A late load event must not bring the banner back or destroy it twice.
    run.ads->Raise(AdEvent::BannerLoaded);
    run.headless.Step();
    EXPECT_EQ(run.AdCalls("DestroyBanner"), 1);
    EXPECT_EQ(run.AdCalls("ShowBanner"), 0) << "a banner that loads after HideBanner stays hidden";
    EXPECT_EQ(run.LogLines("HandleAdLoaded event received"), 1);
}

TEST(Content_GPlayService, LoadAdShowsTheInterstitialOnlyWhenOneIsLoaded)
{
    struct Case {
        const char* name;
        bool loaded;
    };
    const Case cases[] = {{"loaded", true}, {"not loaded", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServicesRun run;
        run.Visit("Menu");
        if (test.loaded) {
            // Raised events reach the handler in the following step, so that step has to come
            // before LoadAd.
            run.ads->Raise(AdEvent::InterstitialLoaded);
            run.headless.Step();
        }
        run.Handlers().front()->LoadAd();
        EXPECT_EQ(run.AdCalls("ShowInterstitial"), test.loaded ? 1 : 0);
        EXPECT_EQ(run.LogLines("Interstitial is not ready yet"), test.loaded ? 0 : 1);
        // The banner is renewed in both cases: one from the start and one from LoadAd.
        EXPECT_EQ(run.AdCalls(banner), 2);
    }
}

TEST(Content_GPlayService, AdEventsShowTheBannerAndReplaceTheInterstitial)
{
    struct Case {
        const char* name;
        AdEvent event;
        const char* line;
        long newInterstitials;
        long bannersShown;
    };
    // A click or a dismissal has a new interstitial created and loaded, while a loaded banner is
    // simply shown.
    const Case cases[] = {
        {"banner loaded", AdEvent::BannerLoaded, "HandleAdLoaded event received", 0, 1},
        {"interstitial clicked", AdEvent::InterstitialClicked, "HandleAdClicked event received", 1, 0},
        {"interstitial dismissed", AdEvent::InterstitialDismissed, "HandleInterstitialDismissed event received", 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServicesRun run;
        run.Visit("Menu");
        run.ads->Raise(test.event);
        run.headless.Step();
        EXPECT_EQ(run.LogLines(test.line), 1);
        // The 1 is the interstitial requested when the handler started.
        EXPECT_EQ(run.AdCalls("CreateInterstitial unset"), 1 + test.newInterstitials);
        EXPECT_EQ(run.AdCalls("LoadInterstitial"), 1 + test.newInterstitials);
        EXPECT_EQ(run.AdCalls("ShowBanner"), test.bannersShown);
    }
}

TEST(Content_GPlayService, UnlocksNeedAnIdAndAnInitialisedAccountAndReachThePlatformOncePerId)
{
    ServicesRun run;
    // A single step instead of Visit's three: the object exists, but the account has not answered
    // yet.
    run.headless.scenes().LoadScene("Menu");
    run.headless.Step();
    ASSERT_EQ(run.Services().size(), 1U);
    GPlayService& service = *run.Services().front();
    ASSERT_FALSE(run.module.gameServices().IsInitialised());
    // An unlock before initialisation is dropped and not kept for later; this id is absent from
    // the list checked at the end.
    service.GetAchievement("CgkI-early");
    ASSERT_TRUE(run.headless.RunUntil([&run] { return run.module.gameServices().IsInitialised(); }, 5));
    // The empty ids are ignored and CgkI-keter counts once for its three calls; the order is that
    // of first use.
    for (const char* id : {"", "CgkI-keter", "CgkI-keter", "", "CgkI-omni", "CgkI-keter"}) {
        service.GetAchievement(id);
    }
    EXPECT_EQ(run.account->Unlocked(), (std::vector<std::string>{"CgkI-keter", "CgkI-omni"}))
        << "six calls at the game level, two unlocks at the platform";
}

TEST(Content_GPlayService, OpenAchievementMenuStartsTheAccountWhenNeededAndShowsTheScreenAfterwards)
{
    ServicesRun run;
    // The failed sign-in leaves the account uninitialised after the visit, which is the state the
    // menu button has to cope with.
    run.account->SetSignInSucceeds(false);
    run.Visit("Menu");
    EXPECT_TRUE(run.log.sink().Contains(LogLevel::Error, "Game services are not initialised yet"));
    GPlayService& service = *run.Services().front();
    run.account->SetSignInSucceeds(true);

    service.OpenAchievementMenu();
    // One start comes from the visit and one from this call.
    EXPECT_EQ(run.LogLines("Starting game services"), 2);
    run.headless.Step();
    EXPECT_EQ(run.account->InitCalls(), 2);
    EXPECT_EQ(run.account->AchievementsScreensShown(), 0) << "the call that starts the account shows nothing";

    // Only this second call finds an initialised account and can show the screen.
    service.OpenAchievementMenu();
    EXPECT_EQ(run.account->AchievementsScreensShown(), 1);
}

TEST(Content_GPlayService, CloudListLogsEachOutcomeAndHandsOnTheNames)
{
    struct Case {
        const char* name;
        std::function<void(FakeGameServicesBackend&)> script;
        std::vector<std::string> lines;
        std::vector<std::string> names;
    };
    // A failed fetch still answers, with an empty list. In the last row ../escape comes first
    // although it was added second, and the name is passed on unchanged.
    const Case cases[] = {
        {"failure",
         [](FakeGameServicesBackend& account) { account.FailFetch("network down"); },
         {"Fetching saved games failed with error network down"},
         {}},
        {"empty", [](FakeGameServicesBackend&) {}, {"Fetched saved games successfully! Got 0 saved games."}, {}},
        {"two saves",
         [](FakeGameServicesBackend& account) {
             account.AddCloudSave("Night shift", {1});
             account.AddCloudSave("../escape", {2});
         },
         {"Fetched saved games successfully! Got 2 saved games."},
         {"../escape", "Night shift"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServicesRun run;
        run.Visit("Menu");
        test.script(*run.account);
        // Drops the lines of the visit, so the comparison covers the request alone.
        run.log.sink().Clear();
        // Stays unset until the callback runs, which tells no answer from an empty one.
        std::optional<std::vector<std::string>> names;
        run.Services().front()->GetAllSaveNames([&names](std::vector<std::string> given) { names = given; });
        EXPECT_FALSE(names) << "the answer comes in a later frame";
        run.headless.Step();
        EXPECT_EQ(run.LogTexts(), test.lines);
        EXPECT_EQ(names, test.names);
    }
}

TEST(Content_GPlayService, CloudReadLogsEachStepAndGivesTheBytesOnlyOnSuccess)
{
    struct Case {
        const char* name;
        std::function<void(FakeGameServicesBackend&)> script;
        std::vector<std::string> lines;
        Bytes bytes;
    };
    // Each row gets one stage further: open, read, contents. The callback runs in each, with empty
    // bytes unless data came back, so only the log tells the failures apart.
    const Case cases[] = {
        {"open fails",
         [](FakeGameServicesBackend& account) { account.FailOpen("Night", "conflict"); },
         {"Open saved game failed with error: conflict"},
         {}},
        {"read fails",
         [](FakeGameServicesBackend& account) {
             account.AddCloudSave("Night", {1, 2});
             account.FailRead("Night", "timeout");
         },
         {"Saved game opened successfully!", "Reading saved game data failed with error: timeout"},
         {}},
        {"no data",
         [](FakeGameServicesBackend& account) { account.AddCloudSave("Night", {}); },
         {"Saved game opened successfully!", "Saved game data has been retrieved successfully!",
          "The saved game has no data!"},
         {}},
        {"success",
         [](FakeGameServicesBackend& account) {
             account.AddCloudSave("Night", {7, 8, 9});
         },
         {"Saved game opened successfully!", "Saved game data has been retrieved successfully!"},
         {7, 8, 9}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServicesRun run;
        run.Visit("Menu");
        test.script(*run.account);
        run.log.sink().Clear();
        std::optional<Bytes> bytes;
        run.Services().front()->CloudToSave("Night", [&bytes](Bytes given) { bytes = given; });
        // Opening and reading are answered one after the other, so the result needs two steps.
        run.headless.Step();
        run.headless.Step();
        EXPECT_EQ(run.LogTexts(), test.lines);
        EXPECT_EQ(bytes, test.bytes);
    }
}

TEST(Content_GPlayService, CloudRequestsBeforeInitialisationGiveNothingAndLogNothing)
{
    ServicesRun run;
    // Keeps the account uninitialised, so the stored save below must stay out of reach.
    run.account->SetSignInSucceeds(false);
    run.account->AddCloudSave("Night", {1});
    run.Visit("Menu");
    run.log.sink().Clear();
    GPlayService& service = *run.Services().front();
    std::optional<std::vector<std::string>> names;
    std::optional<Bytes> bytes;
    service.GetAllSaveNames([&names](std::vector<std::string> given) { names = given; });
    service.CloudToSave("Night", [&bytes](Bytes given) { bytes = given; });
    run.headless.Step();
    // The callbacks run even so, with empty results; an unset optional would fail here.
    EXPECT_EQ(names, std::vector<std::string>{});
    EXPECT_EQ(bytes, Bytes{});
    EXPECT_TRUE(run.LogTexts().empty());
}

TEST(Content_GPlayService, SaveToCloudWritesTheWholeFileOnceTheGameIsOpen)
{
    struct Case {
        const char* name;
        bool openFails;
        std::vector<std::string> lines;
        Bytes stored;
    };
    const Case cases[] = {
        {"written",
         false,
         {"Saved game opened successfully!", "Saved game data has been written successfully!"},
         {4, 5}},
        {"open fails", true, {"Open saved game failed with error: offline"}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServicesRun run;
        run.Visit("Menu");
        if (test.openFails) {
            run.account->FailOpen("Night", "offline");
        }
        run.log.sink().Clear();
        run.Services().front()->SaveToCloud("Night", {4, 5});
        // Opening comes first and the write follows on success, hence the two steps.
        run.headless.Step();
        run.headless.Step();
        EXPECT_EQ(run.LogTexts(), test.lines);
        // After a failed open nothing may be stored, which the fake reports as empty bytes.
        EXPECT_EQ(run.account->CloudSave("Night"), test.stored);
    }
}

TEST(Content_GPlayService, AMenuAfterTheObjectWasDestroyedStartsTheAccountAgainWithTheSameAdHandler)
{
    ServicesRun run;
    run.Visit("Menu");
    ADGPlay* handler = run.Handlers().front();
    // A language change or a content pack removes the game-services object before the next scene loads.
    run.headless.scenes().Destroy(run.Services().front()->gameObject());
    // Destruction takes effect with this step, so the next menu object finds no earlier one and
    // starts the account itself.
    run.headless.Step();
    run.Visit("Menu");
    ASSERT_EQ(run.Services().size(), 1U);
    EXPECT_FALSE(run.Services().front()->found);
    EXPECT_EQ(run.LogLines("Starting game services"), 2);
    // The handler lives on its own object and was not destroyed with the service.
    EXPECT_EQ(run.Handlers(), (std::vector<ADGPlay*>{handler}));
    EXPECT_EQ(run.AdCalls(banner), 1) << "a first object asks the ad handler for nothing";
    run.Visit("Game");
    EXPECT_EQ(run.Services().size(), 1U) << "the new object survives scene loads";
}

} // namespace
} // namespace facility
