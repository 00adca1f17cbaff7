#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/services/input/InputEvent.hpp"
#include "engine/services/input/KeyCode.hpp"

namespace facility {

// The game's key for an SDL key symbol; the phone's back button is Escape. None for keys the game ignores.
KeyCode KeyFromSdl(std::int32_t sdlKey);
// The event of a key going down, repeating while held, or coming up; none for keys the game ignores.
std::optional<InputEvent> KeyEventFromSdl(std::int32_t sdlKey, bool down, bool repeat);
// Wheel notches the way the game reads them (y away from the player), for a system that may flip them.
Vector2 WheelFromSdl(float x, float y, bool flipped);
// SDL counts window pixels from the top left; the game counts from the bottom left. The point is scaled from
// window to drawable pixels on screens where the two differ.
Vector2 ScreenFromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

} // namespace facility
