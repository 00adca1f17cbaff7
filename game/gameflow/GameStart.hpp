#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Behaviour.hpp"

namespace facility {

class RandomStream;

// The main menu. For now it holds only the two seed helpers that the loading screen needs too.
class GameStart final : public Behaviour {
    FACILITY_COMPONENT(GameStart)

    // The map seed of a seed text: r += r XOR (c >> s) over its UTF-16 code units, in wrapping 32-bit
    // arithmetic, with s counting 0 to 23 and round again. "" gives 0 and "abc" 346.
    static int GetIntFromSeed(std::string_view seed);
    // A seed text for a game typed without one: four to eight letters and digits, or one time in fifteen one
    // of the fixed seed texts.
    static std::string GenerateRandomSeed(RandomStream& random);
};

} // namespace facility
