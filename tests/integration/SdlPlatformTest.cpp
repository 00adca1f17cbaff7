#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/backends/sdl/SdlKeys.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"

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
        ASSERT_EQ(event.has_value(), c.expected.has_value()) << c.name;
        if (event) {
            EXPECT_EQ(event->type, *c.expected) << c.name;
            EXPECT_EQ(event->key, KeyCode::Backspace) << c.name;
        }
    }
    EXPECT_FALSE(KeyEventFromSdl((1 << 30) | 70, true, true)) << "a key the game ignores";
    EXPECT_EQ(WheelFromSdl(0.5F, -2, false), Vector2(0.5F, -2));
    EXPECT_EQ(WheelFromSdl(0.5F, -2, true), Vector2(-0.5F, 2)) << "natural scrolling";
}

TEST(Input_SdlKeys, WindowPointsFlipToABottomLeftOrigin)
{
    EXPECT_EQ(ScreenFromWindow(0, 0, 800, 600, 800, 600), Vector2(0, 600));
    EXPECT_EQ(ScreenFromWindow(10, 590, 800, 600, 800, 600), Vector2(10, 10));
    EXPECT_EQ(ScreenFromWindow(10, 100, 800, 600, 1600, 1200), Vector2(20, 1000)) << "a high-density screen";
}

TEST(Render_SdlPlatform, OpensAWindowWithoutADisplay)
{
    if (std::getenv("DISPLAY") == nullptr) {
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
    EXPECT_EQ(platform.DataFolder().back(), '/');
    platform.Present();
}

} // namespace
} // namespace facility
