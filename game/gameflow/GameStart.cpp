#include "game/gameflow/GameStart.hpp"

#include <cstdint>

#include "engine/core/RandomStream.hpp"
#include "engine/core/Text.hpp"
#include "game/content/EnglishTexts.hpp"

namespace facility {

namespace {

constexpr std::string_view SeedCharacters = "qwertyuiopasdfghjklzxcvbnm0123456789";
constexpr int FixedSeedOdds = 15;
constexpr int MinSeedLength = 4;
constexpr int MaxSeedLength = 8;
constexpr unsigned ShiftCycle = 24;

} // namespace

const ComponentType& GameStart::StaticType()
{
    static const ComponentType type = ComponentType::Define<GameStart>("GameStart");
    return type;
}

int GameStart::GetIntFromSeed(std::string_view seed)
{
    std::uint32_t r = 0;
    unsigned shift = 0;
    for (const char16_t unit : Utf8ToUtf16(seed)) {
        r += r ^ (static_cast<std::uint32_t>(unit) >> shift);
        shift = (shift + 1) % ShiftCycle;
    }
    return static_cast<int>(r);
}

std::string GameStart::GenerateRandomSeed(RandomStream& random)
{
    if (random.Range(0, FixedSeedOdds) == 1) {
        const int number = random.Range(1, static_cast<int>(english::SeedTexts.size()) + 1);
        return std::string(english::SeedTexts[static_cast<std::size_t>(number - 1)]);
    }
    const int length = random.Range(MinSeedLength, MaxSeedLength + 1);
    std::string seed;
    for (int i = 0; i < length; ++i) {
        seed += SeedCharacters[static_cast<std::size_t>(random.Range(0, static_cast<int>(SeedCharacters.size())))];
    }
    return seed;
}

} // namespace facility
