#pragma once

namespace facility {

// Keeps every library loaded now in memory until the process ends. Closing the last window unloads the graphics
// driver together with the globals that hold its own caches, and the leak checker at exit then reports those
// caches as lost; a driver kept loaded frees nothing less, since the process is ending.
void KeepLoadedLibrariesUntilExit();

} // namespace facility
