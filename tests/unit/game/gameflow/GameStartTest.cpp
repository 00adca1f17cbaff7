/*
 * Checks how a new game gets its seed and how the menu camera turns. Seed texts are turned into
 * numbers and compared with fixed results, and random seeds are made first from scripted draws,
 * then from a seeded stream in bulk. The camera part samples the yaw at set times and needs no
 * scene.
 */
#include "game/gameflow/GameStart.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/RandomStream.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/gameflow/MainMenuCamera.hpp"

namespace facility {
namespace {

// The accented letter is two UTF-8 bytes but one UTF-16 unit, 0xE9, and gives 233. The four-byte
// character counts as two units. An empty text gives 0.
TEST(Gameflow_Seed, TextGivesTheSameSeedFromItsUtf16CodeUnits)
{
    struct Case {
        const char* name;
        const char* text;
        int seed;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"letters", "abc", 346},
        {"one unit above ASCII", "\xC3\xA9", 233},
        {"a surrogate pair is two units", "\xF0\x9F\x98\x80", 102266},
        {"long text wraps around", "whatpumpkinwhatpumpkinwhatpumpkin", 1409307988},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GameStart::GetIntFromSeed(test.text), test.seed) << test.name;
    }
}

TEST(Gameflow_Seed, RandomSeedIsLettersAndDigitsOrOneOfTheFixedTexts)
{
    RandomStream stream;
    // The first draw, 0, chooses a drawn seed and the 4 is its length. The rest index the alphabet
    // "qwertyuiopasdfghjklzxcvbnm0123456789": 0 is q, 9 is p, 35 is 9 and 26 is 0.
    ScriptedDrawSource letters{0, 4, 0, 9, 35, 26};
    {
        ScopedDrawSource scripted(stream, letters);
        EXPECT_EQ(GameStart::GenerateRandomSeed(stream), "qp90");
    }
    // A first draw of 1 chooses a fixed text instead, and the second draw picks which one.
    ScriptedDrawSource fixed{1, 13};
    {
        ScopedDrawSource scripted(stream, fixed);
        EXPECT_EQ(GameStart::GenerateRandomSeed(stream), "whatpumpkin");
    }
}

TEST(Gameflow_Seed, DrawnSeedsKeepTheirLengthAndAlphabet)
{
    RandomStream stream(7);
    for (int i = 0; i < 200; ++i) {
        const std::string seed = GameStart::GenerateRandomSeed(stream);
        const bool fixed =
            std::find(english::SeedTexts.begin(), english::SeedTexts.end(), seed) != english::SeedTexts.end();
        const bool drawn = seed.size() >= 4 && seed.size() <= 8 &&
                           seed.find_first_not_of("qwertyuiopasdfghjklzxcvbnm0123456789") == std::string::npos;
        ASSERT_TRUE(fixed || drawn) << seed;
    }
}

// The values follow -45 * cos(2 * pi * t / 16). At 2 seconds that is -45 * cos(45 degrees) =
// -31.8198, which a straight-line sweep would miss by giving -33.75 at a quarter of the half
// swing.
TEST(Gameflow_MenuCamera, TheCameraSwaysBetweenBothSidesOnceEverySixteenSeconds)
{
    struct Case {
        double seconds;
        float yaw;
    };
    const Case cases[] = {{0.0, -45.0F}, {4.0, 0.0F}, {8.0, 45.0F}, {12.0, 0.0F}, {16.0, -45.0F}, {2.0, -31.8198F}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MainMenuCamera::Yaw(c.seconds), c.yaw, 0.001F) << c.seconds << " s";
    }
}

} // namespace
} // namespace facility
