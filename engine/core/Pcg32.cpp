#include "engine/core/Pcg32.hpp"

namespace facility {

namespace {

constexpr std::uint64_t multiplier = 6364136223846793005ULL;
constexpr std::uint64_t stream = 54;

} // namespace

void Pcg32::InitState(int seed)
{
    state = 0;
    inc = (stream << 1U) | 1U;
    Next();
    state += static_cast<std::uint32_t>(seed);
    Next();
}

std::uint32_t Pcg32::Next()
{
    const std::uint64_t old = state;
    state = old * multiplier + inc;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rot) | (xorShifted << ((0U - rot) & 31U));
}

int Pcg32::Range(int a, int b)
{
    if (b <= a) {
        return a;
    }
    const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Outputs below the threshold would make the low results more likely; drawing again removes the bias.
    const std::uint32_t threshold = (0U - n) % n;
    std::uint32_t r = Next();
    while (r < threshold) {
        r = Next();
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + (r % n));
}

float Pcg32::UnitFloat(std::uint32_t raw) { return static_cast<float>((raw >> 8U) / 16777215.0); }

float Pcg32::Range(float a, float b)
{
    // Each step is rounded to single precision, as the generator is defined.
    const float u = UnitFloat(Next());
    const float span = b - a;
    const float offset = span * u;
    return a + offset;
}

} // namespace facility
