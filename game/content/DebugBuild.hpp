#pragma once

namespace facility {

// The developer keys (L takes a screenshot, R reloads the scene) work only in debug builds: R is a movement
// key on desktop keyboards.
#ifdef NDEBUG
inline constexpr bool DebugKeysOn = false;
#else
inline constexpr bool DebugKeysOn = true;
#endif

} // namespace facility
