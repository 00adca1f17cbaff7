/*
 * Checks the SDL backend at two levels: plain conversion functions for keys, wheel steps and
 * window points are run over known values, and a real SdlPlatformService is started with a hidden
 * window or asked to open an address. The window tests fall back to SDL's offscreen driver when
 * DISPLAY is unset, and skip when Start fails. The address tests swap the desktop's opener through
 * the process-wide PATH, so their StandInOpener has to exist before OpenUrl is called and stay
 * alive until its result has been read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/backends/sdl/SdlKeys.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

TEST(Input_SdlKeys, KeysMapAndBackIsEscape)
{
    struct Case {
        const char* name;
        std::int32_t sdlKey;
        KeyCode expected;
    };
    // SDL key symbols are character codes, or scancodes with bit 30 set.
    constexpr std::int32_t scancodeBit = 1 << 30;
    // Left shift arrives as 1073741824 + 225 = 1073742049, far above the character codes. Two
    // symbols share Escape, so the mapping cannot be reversed, and an unmapped key gives None
    // instead of an error.
    const Case cases[] = {
        {"escape", 27, KeyCode::Escape},
        {"phone back button", scancodeBit | 270, KeyCode::Escape},
        {"w", 'w', KeyCode::W},
        {"digit 7", '7', KeyCode::Alpha7},
        {"space", ' ', KeyCode::Space},
        {"left shift", scancodeBit | 225, KeyCode::LeftShift},
        {"up arrow", scancodeBit | 82, KeyCode::UpArrow},
        {"F3", scancodeBit | 60, KeyCode::F3},
        {"a key the game ignores", scancodeBit | 70, KeyCode::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromSdl(c.sdlKey), c.expected) << c.name;
    }
}

TEST(Input_SdlKeys, HeldKeysRepeatForTypingAndTheWheelTurnsOneWay)
{
    struct Case {
        const char* name;
        bool down;
        bool repeat;
        // Empty means that this pair of flags must produce no event at all.
        std::optional<InputEventType> expected;
    };
    const Case cases[] = {
        {"pressed", true, false, InputEventType::KeyDown},
        {"held and repeated", true, true, InputEventType::KeyRepeat},
        {"released", false, false, InputEventType::KeyUp},
        {"a repeated release", false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<InputEvent> event = KeyEventFromSdl(8, c.down, c.repeat);
        // Has to be an ASSERT: once presence agrees, an event in hand guarantees that c.expected
        // can be dereferenced below.
        ASSERT_EQ(event.has_value(), c.expected.has_value()) << c.name;
        if (event) {
            EXPECT_EQ(event->type, *c.expected) << c.name;
            EXPECT_EQ(event->key, KeyCode::Backspace) << c.name;
        }
    }
    EXPECT_FALSE(KeyEventFromSdl((1 << 30) | 70, true, true)) << "a key the game ignores";
    // The last argument negates both axes, so (0.5, -2) becomes (-0.5, 2).
    EXPECT_EQ(WheelFromSdl(0.5F, -2, false), Vector2(0.5F, -2));
    EXPECT_EQ(WheelFromSdl(0.5F, -2, true), Vector2(-0.5F, 2)) << "natural scrolling";
}

TEST(Input_SdlKeys, WindowPointsFlipToABottomLeftOrigin)
{
    // Window points count down from the top, results count up from the bottom in pixels. The
    // second size scales the point before the flip: y 100 of 600 becomes 200 of 1200, and 1200 -
    // 200 = 1000.
    EXPECT_EQ(ScreenFromWindow(0, 0, 800, 600, 800, 600), Vector2(0, 600));
    EXPECT_EQ(ScreenFromWindow(10, 590, 800, 600, 800, 600), Vector2(10, 10));
    EXPECT_EQ(ScreenFromWindow(10, 100, 800, 600, 1600, 1200), Vector2(20, 1000)) << "a high-density screen";
}

TEST(Render_SdlPlatform, OpensAWindowWithoutADisplay)
{
    if (std::getenv("DISPLAY") == nullptr) {
        // Must come before Start, which brings up video. The final 0 keeps a driver already chosen
        // in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    SdlPlatformService platform;
    const Status started = platform.Start({.title = "test", .width = 96, .height = 64, .hidden = true});
    if (!started) {
        GTEST_SKIP() << "no window or GL ES context here: " << started.message();
    }
    EXPECT_EQ(platform.Width(), 96);
    EXPECT_EQ(platform.Height(), 64);
    std::vector<PlatformEvent> events;
    platform.PumpEvents(events);
    std::vector<InputEvent> input;
    platform.Input().Poll(input);
    EXPECT_TRUE(input.empty());
    // The trailing slash lets a file name be appended directly.
    EXPECT_EQ(platform.DataFolder().back(), '/');
    platform.Present();
}

// Puts a stand-in for the desktop's opener first on PATH: it writes its argument count and arguments to a file.
class StandInOpener {
public:
    // Saves PATH before changing it, since the destructor needs the old value.
    StandInOpener() : previousPath(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")
    {
        // The script writes to a temporary name and then renames it, so a reader that sees
        // "opened" sees the whole text. printf repeats its format per argument: one argument gives
        // "1", then the argument, on separate lines.
        const auto script =
            folder.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (folder / "opened.tmp").string() +
                                         "\"\nmv \"" + (folder / "opened.tmp").string() + "\" \"" +
                                         (folder / "opened").string() + "\"\n");
        // Without execute permission the PATH search would pass over the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The old PATH stays behind the folder because the script itself needs mv.
        setenv("PATH", (folder.path().string() + ":" + previousPath).c_str(), 1);
    }
    ~StandInOpener() { setenv("PATH", previousPath.c_str(), 1); }
    // A copy would restore PATH a second time, at a moment the original does not expect.
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // What the opener was given; empty when it has not run within a few seconds.
    [[nodiscard]] std::string Arguments() const
    {
        const auto file = folder / "opened";
        // The opener is a separate process, so its output is polled for: 100 tries of 50 ms make 5
        // seconds. After that the stream fails to open and the text stays empty.
        for (int tries = 0; tries < 100 && !std::filesystem::exists(file); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Does not wait, so a caller proving absence has to allow time first.
    [[nodiscard]] bool Ran() const { return std::filesystem::exists(folder / "opened"); }

private:
    test::TempFolder folder;
    std::string previousPath;
};

TEST(Platform_SdlPlatform, AnAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
    StandInOpener opener;
    SdlPlatformService platform;
    // A shell would split this at ; | and &, and run the $( ) and backtick parts. The exact match
    // below shows that it arrived whole and unexpanded.
    const std::string address = "https://example.org/a;b$(touch${IFS}x)`id`|c&d";
    const Status opened = platform.OpenUrl(address);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(opener.Arguments(), "1\n" + address + "\n");
}

TEST(Platform_SdlPlatform, AFileAddressIsRefusedAndStartsNothing)
{
    StandInOpener opener;
    SdlPlatformService platform;
    EXPECT_FALSE(platform.OpenUrl("file:///etc/passwd").ok());
    // Gives an opener started by mistake time to leave its file before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(opener.Ran());
}

TEST(Platform_SdlPlatform, QuitResolutionAndPaceReachTheWindow)
{
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    SdlPlatformService platform;
    const Status started = platform.Start({.title = "test", .width = 96, .height = 64, .hidden = true});
    if (!started) {
        GTEST_SKIP() << "no window or GL ES context here: " << started.message();
    }
    EXPECT_GT(platform.NativeResolution().width, 0);
    // A window system may apply a new size late, so the size is read back only after events are
    // pumped and a frame is presented.
    ASSERT_TRUE(platform.SetResolution({120, 80}, false).ok());
    platform.SetVsync(false);
    platform.SetTargetFrameRate(30);
    platform.Quit();
    std::vector<PlatformEvent> events;
    platform.PumpEvents(events);
    platform.Present();
    EXPECT_EQ(platform.Width(), 120);
    EXPECT_EQ(platform.Height(), 80);
    // Stops here on an empty list, where front() would be undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, PlatformEventType::QuitRequested);
    // Cleared so the quit event already seen cannot be counted again. Other window events may
    // still arrive, hence none_of below and not a check for emptiness.
    events.clear();
    platform.PumpEvents(events);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const PlatformEvent& e) {
        return e.type == PlatformEventType::QuitRequested;
    })) << "one quit call ends the app once";
}

} // namespace
} // namespace facility
