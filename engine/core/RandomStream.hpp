#pragma once

#include <cstdint>

#include "engine/core/DrawSource.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Pcg32.hpp"

namespace facility {

// One stream of random draws: the game's generator, unless a test has put another draw source in its place.
// Points and rotations are built from float draws only, so they are as deterministic as the draws.
class RandomStream {
public:
    explicit RandomStream(int seed = 0) : generator(seed) {}

    void InitState(int seed) { Source().InitState(seed); }
    std::uint32_t Next() { return Source().Next(); }
    // An integer in [a, b); a when b <= a.
    int Range(int a, int b) { return Source().Range(a, b); }
    // A float in [a, b], both ends included.
    float Range(float a, float b) { return Source().Range(a, b); }
    float value() { return Range(0.0F, 1.0F); }
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    // A rotation drawn evenly from all rotations.
    Quaternion rotation();

    // Sends every draw to `source` (nullptr: back to the generator) and returns the source it replaces.
    // The stream does not own it; the caller keeps it alive while it is in place.
    DrawSource* SetSource(DrawSource* source);
    DrawSource& Source() { return substitute != nullptr ? *substitute : generator; }

private:
    Pcg32 generator;
    DrawSource* substitute = nullptr;
};

} // namespace facility
