#pragma once

#include <cstdint>

#include "engine/core/DrawSource.hpp"

namespace facility {

// The game's generator, fixed for ever because saved games and shared seeds depend on it: PCG32 (XSH-RR) on
// stream 54, with our own integer and float ranges. Never replace it with a standard library distribution,
// whose results differ between platforms.
class Pcg32 final : public DrawSource {
public:
    explicit Pcg32(int seed = 0) { InitState(seed); }

    void InitState(int seed) override;
    std::uint32_t Next() override;
    int Range(int a, int b) override;
    float Range(float a, float b) override;

    // The float in [0, 1] that a raw output stands for: its top 24 bits over 2^24 - 1, so 1 can be drawn.
    static float UnitFloat(std::uint32_t raw);

private:
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
};

} // namespace facility
