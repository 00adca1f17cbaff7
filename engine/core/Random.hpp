#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/RandomStream.hpp"

namespace facility {

// The game's two random streams. Everything that builds or plays the level draws from the shared one, so a
// seed always builds the same facility; cosmetic, wall-clock-timed draws (flicker, loading tips, decals) use
// the cosmetic one. The statics forward to the shared stream.
class Random {
public:
    // Starts at seed 0 until the game seeds it.
    static RandomStream& Shared();
    // Seeded from the clock on first use.
    static RandomStream& Cosmetic();

    static void InitState(int seed) { Shared().InitState(seed); }
    static int Range(int a, int b) { return Shared().Range(a, b); }
    static float Range(float a, float b) { return Shared().Range(a, b); }
    static float value() { return Shared().value(); }
    static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
    static Quaternion rotation() { return Shared().rotation(); }
};

} // namespace facility
