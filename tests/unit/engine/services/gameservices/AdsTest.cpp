/*
 * Checks the flow of ads between the game and a backend. Requests go out through Ads, while
 * backend events wait until Drain, which updates the loaded state and runs the callbacks. The fake
 * backend records the requests and lets a test raise events, and the null backend answers loads
 * with failures.
 */
#include "engine/services/gameservices/Ads.hpp"

#include <gtest/gtest.h>

#include "engine/services/gameservices/FakeAdsBackend.hpp"
#include "engine/services/gameservices/NullAdsBackend.hpp"

namespace facility {
namespace {

// Writes each callback down as text, so one list shows both which ones ran and in what order. The
// callbacks keep a pointer to this object, so it is declared before the Ads that uses them and
// must not move.
struct Heard {
    std::vector<std::string> events;

    AdCallbacks Callbacks()
    {
        return {[this] { events.emplace_back("banner loaded"); }, [this] { events.emplace_back("loaded"); },
                [this] { events.emplace_back("clicked"); }, [this] { events.emplace_back("dismissed"); },
                [this](const std::string& reason) { events.push_back("failed: " + reason); }};
    }
};

TEST(GameServices_Ads, InterstitialShowsOnlyOncePerLoad)
{
    auto service = std::make_shared<FakeAdsBackend>();
    Heard heard;
    Ads ads(service, heard.Callbacks());
    ads.CreateBanner("banner-unit");
    ads.LoadBanner();
    ads.CreateInterstitial("interstitial-unit");
    ads.LoadInterstitial();
    // Nothing has loaded yet, so this request is dropped; the backend's list below holds a single
    // ShowInterstitial.
    ads.ShowInterstitial();
    service->Raise(AdEvent::BannerLoaded);
    service->Raise(AdEvent::InterstitialLoaded);
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "events count once drained on the main thread";
    ads.Drain();
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    ads.ShowInterstitial();
    // The first show used up the loaded ad, so the second does not reach the backend even though
    // no dismissal has arrived yet.
    ads.ShowInterstitial();
    service->Raise(AdEvent::InterstitialClicked);
    service->Raise(AdEvent::InterstitialDismissed);
    ads.Drain();

    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"banner loaded", "loaded", "clicked", "dismissed"}));
    EXPECT_EQ(service->Calls(), (std::vector<std::string>{"CreateBanner banner-unit 320x50", "LoadBanner",
                                                          "CreateInterstitial interstitial-unit", "LoadInterstitial",
                                                          "ShowInterstitial"}));
}

TEST(GameServices_Ads, DesktopAdsAreNotAvailable)
{
    Heard heard;
    Ads ads(std::make_shared<NullAdsBackend>(), heard.Callbacks());
    ads.CreateBanner("banner-unit");
    ads.LoadBanner();
    ads.CreateInterstitial("interstitial-unit");
    ads.LoadInterstitial();
    ads.Drain();
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    // Both loads fail with a reason, one for the banner and one for the interstitial, so the game
    // hears back instead of waiting.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"failed: not available", "failed: not available"}));
}

} // namespace
} // namespace facility
