/*
 * Checks which addresses may be opened in the browser, how the null platform records and delays
 * requests, and how frames are paced. Quit and SetResolution show their effect in the frame after
 * the call, so the tests compare the state before and after a Step. FramePacer is tested on its
 * own with made-up clock times, and answers how long a frame should wait before it is shown.
 */
#include <gtest/gtest.h>

#include "engine/services/platform/FramePacer.hpp"
#include "engine/services/platform/WebAddress.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

TEST(Platform_WebAddress, OnlyHttpAndHttpsAddressesReachTheBrowser)
{
    struct Case {
        const char* name;
        std::string address;
        bool opened;
    };
    // An address needs http or https, in capitals or not, and a host. Blanks, line breaks and
    // bytes beyond ASCII are refused, and so is too great a length: the last case is 20 + 2048 =
    // 2068 bytes long.
    const Case cases[] = {
        {"https page", "https://example.org/invite/abc", true},
        {"http page with query", "http://example.org/a?b=c&d=e#top", true},
        {"scheme in capitals", "HTTPS://example.org/", true},
        {"shell characters stay one address", "https://example.org/a;b$(id)`x`|y", true},
        {"a file", "file:///etc/passwd", false},
        {"another app's scheme", "market://details?id=x", false},
        {"no scheme", "example.org", false},
        {"an option for the opener", "--help", false},
        {"scheme without host", "https://", false},
        {"empty host before the path", "https:///etc/passwd", false},
        {"blank inside", "https://example.org/a b", false},
        {"line break inside", "https://example.org/\nrm", false},
        {"byte beyond ASCII", "https://example.org/\xc3\xa9", false},
        {"empty", "", false},
        {"longer than 2048 bytes", "https://example.org/" + std::string(2048, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebAddress(c.address), c.opened) << c.name;
        // A new platform for each case keeps opened addresses from carrying over, so the list
        // holds one or none.
        NullPlatformService platform;
        EXPECT_EQ(platform.OpenUrl(c.address).ok(), c.opened) << c.name;
        EXPECT_EQ(platform.OpenedAddresses().size(), c.opened ? 1U : 0U) << c.name;
    }
}

TEST(Platform_NullPlatform, QuitFromGameCodeEndsTheAppAtTheNextInputPhase)
{
    test::DisplayWorld world;
    world.Step();
    EXPECT_FALSE(world.input->QuitRequested());

    world.scenes().services().Get<PlatformService>().Quit();
    EXPECT_FALSE(world.input->QuitRequested()) << "nothing ends inside the caller's frame";
    world.Step();
    EXPECT_TRUE(world.input->QuitRequested());
    EXPECT_EQ(world.platform.QuitCalls(), 1);
}

TEST(Platform_NullPlatform, ResolutionChangesTheScreenAtTheNextPumpAndIsRecorded)
{
    test::DisplayWorld world;
    PlatformService& platform = world.platform;
    // Half the native size is 960 by 540, which differs from the starting width of 800, so the
    // change can be seen.
    const Resolution half{platform.NativeResolution().width / 2, platform.NativeResolution().height / 2};
    ASSERT_TRUE(platform.SetResolution(half, true).ok());
    EXPECT_EQ(platform.Width(), 800) << "the drawable size changes with the window's event";
    world.Step();
    EXPECT_EQ(platform.Width(), 960);
    EXPECT_EQ(platform.Height(), 540);
    ASSERT_EQ(world.platform.ResolutionRequests().size(), 1U);
    EXPECT_TRUE(world.platform.ResolutionRequests()[0].fullscreen);
    EXPECT_TRUE(world.platform.Fullscreen());

    EXPECT_FALSE(platform.SetResolution({0, 540}, false).ok());
    EXPECT_EQ(world.platform.ResolutionRequests().size(), 1U) << "a refused size is not applied";
}

TEST(Platform_NullPlatform, FrameRateTargetAndVsyncAreRecorded)
{
    NullPlatformService platform;
    EXPECT_EQ(platform.TargetFrameRate(), 0) << "the platform's default";
    platform.SetTargetFrameRate(60);
    platform.SetVsync(false);
    EXPECT_EQ(platform.TargetFrameRate(), 60);
    EXPECT_FALSE(platform.Vsync());
}

TEST(Platform_FramePacer, EachFrameWaitsOutTheRestOfItsShare)
{
    struct Case {
        const char* name;
        int framesPerSecond;
        std::vector<double> readyAt;
        std::vector<double> waits;
    };
    // At 50 frames a second a share is 0.02 s. The first frame shows at 0, the one ready at 0.005
    // waits until 0.02, and the one ready at 0.025 waits until 0.04. A frame ready at 0.05 has
    // missed its slot and shows at once. The next slot is counted from there, 0.07, so the frame
    // ready at 0.055 waits 0.015.
    const Case cases[] = {
        {"no target never waits", 0, {0.0, 0.001, 0.002}, {0.0, 0.0, 0.0}},
        {"quick frames at 50", 50, {0.0, 0.005, 0.025}, {0.0, 0.015, 0.015}},
        {"a late frame starts a new schedule", 50, {0.0, 0.05, 0.055}, {0.0, 0.0, 0.015}},
        {"frames exactly on time", 25, {0.0, 0.04, 0.08}, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        // One pacer runs through a whole case, since a wait depends on when the frame before it
        // was shown.
        FramePacer pacer;
        pacer.SetTargetFrameRate(c.framesPerSecond);
        for (std::size_t i = 0; i < c.readyAt.size(); ++i) {
            EXPECT_NEAR(pacer.WaitBeforeShowing(c.readyAt[i]), c.waits[i], 1e-9) << c.name << ", frame " << i;
        }
    }
}

} // namespace
} // namespace facility
