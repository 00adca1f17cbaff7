#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/services/input/KeyCode.hpp"

namespace facility {

// The game's key for an SDL key symbol; the phone's back button is Escape. None for keys the game ignores.
KeyCode KeyFromSdl(std::int32_t sdlKey);
// SDL counts window pixels from the top left; the game counts from the bottom left. The point is scaled from
// window to drawable pixels on screens where the two differ.
Vector2 ScreenFromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

} // namespace facility
