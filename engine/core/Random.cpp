/*
 * Holds both streams as function-local statics, each built on its first call and then handed out
 * by reference.
 */
#include "engine/core/Random.hpp"

#include <chrono>
#include <cstdint>

namespace facility {

namespace {

int ClockSeed()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Folds the high half into the low: ticks 0x0000000500000003 give 3 ^ 5 = 6.
    return static_cast<int>(static_cast<std::uint32_t>(ticks ^ (ticks >> 32U)));
}

} // namespace

RandomStream& Random::Shared()
{
    static RandomStream shared;
    return shared;
}

RandomStream& Random::Cosmetic()
{
    static RandomStream cosmetic(ClockSeed());
    return cosmetic;
}

} // namespace facility
