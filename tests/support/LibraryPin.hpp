#pragma once

namespace facility::test {

// Keeps every library loaded now in memory until the process ends. Closing the last window unloads the graphics
// driver together with the globals that hold its own caches, and the leak checker at exit then reports those
// caches as lost. Call it while a window is open; it changes nothing a test looks at.
void PinLoadedLibraries();

} // namespace facility::test
