#pragma once

#include <cstdint>

namespace facility {

// Where a random stream takes its draws from: the fixed generator in play, a scripted or recording source
// in tests that are about the order of draws.
class DrawSource {
public:
    virtual ~DrawSource() = default;

    virtual void InitState(int seed) = 0;
    // A raw 32-bit output.
    virtual std::uint32_t Next() = 0;
    // An integer in [a, b); a when b <= a.
    virtual int Range(int a, int b) = 0;
    // A float between a and b, both ends included.
    virtual float Range(float a, float b) = 0;
};

} // namespace facility
