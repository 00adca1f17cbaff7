/*
 * Translates SDL's key symbols, wheel steps and window coordinates into the game's own values. The
 * functions keep no state between calls. KeyEventFromSdl looks the key up through KeyFromSdl
 * first, so a key without a mapping there gives no event.
 */
#include "engine/backends/sdl/SdlKeys.hpp"

#include <SDL.h>

namespace facility {

namespace {

KeyCode Offset(KeyCode first, std::int32_t steps)
{
    return static_cast<KeyCode>(static_cast<std::int32_t>(first) + steps);
}

} // namespace

KeyCode KeyFromSdl(std::int32_t sdlKey)
{
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        // Works because the letters are consecutive in SDL and have to be in KeyCode too: SDLK_c
        // lies 2 past SDLK_a and becomes the code 2 past A.
        return Offset(KeyCode::A, sdlKey - SDLK_a);
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return Offset(KeyCode::Alpha0, sdlKey - SDLK_0);
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return Offset(KeyCode::F1, sdlKey - SDLK_F1);
    }
    switch (sdlKey) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    default:
        return KeyCode::None;
    }
}

std::optional<InputEvent> KeyEventFromSdl(std::int32_t sdlKey, bool down, bool repeat)
{
    const KeyCode key = KeyFromSdl(sdlKey);
    // A repeat only counts while the key is down, so a release marked as one is dropped.
    if (key == KeyCode::None || (repeat && !down)) {
        return std::nullopt;
    }
    return repeat ? InputEvent::KeyRepeated(key) : InputEvent::Key(key, down);
}

Vector2 WheelFromSdl(float x, float y, bool flipped) { return Vector2(x, y) * (flipped ? -1.0F : 1.0F); }

Vector2 ScreenFromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight)
{
    // A window without width or height gets a scale of 1 instead of a division by zero.
    const float scaleX = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0F;
    const float scaleY =
        windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0F;
    // The flip comes after scaling, in drawable pixels: with an 800x600 window and a 1600x1200
    // drawable, (100, 50) becomes (200, 1100).
    return {x * scaleX, static_cast<float>(drawableHeight) - y * scaleY};
}

} // namespace facility
