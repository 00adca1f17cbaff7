/*
 * Drives one disease update at a time with scripted random draws and checks what reaches a
 * recording patient and a list of shown lines. A Tick owns the patient, the timer values and the
 * lines, so several Run calls on one Tick play out as consecutive ticks of the same illness. A
 * test switches a disease on by giving its slot a value above zero, runs the ticks, then reads the
 * fields. Slots 0 and 2 cough and shrink the stamina meter, 1 itches, 3 is pain, 4 breathlessness
 * and 5 heart failure.
 */
#include "game/gameflow/DiseaseTimers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RandomStream.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "game/content/LanguageFile.hpp"
#include "game/interfaces/DiseasePatient.hpp"

namespace facility {
namespace {

// Setters overwrite the last value while deaths and coughs accumulate, so a test can tell a
// repeated effect from one that happened once.
struct Patient final : DiseasePatient {
    int max = 19;
    int pips = 19;
    bool amulet = false;
    float amuletTimer = 0.0F;
    // Starts at -1, as blur does, so a test can tell a call that passed 0 from no call at all.
    float infection = -1.0F;
    float blur = -1.0F;
    // Grows with the damage dealt and is read back through Bloodloss, so the tick after a death
    // sees the loss that the death caused.
    float bloodloss = 0.0F;
    std::vector<std::string> deaths;
    int coughs = 0;

    [[nodiscard]] int maxStamina() const override { return max; }
    void ChangeMaxStamina(int value) override { max = value; }
    [[nodiscard]] int staminaPips() const override { return pips; }
    [[nodiscard]] bool using427() const override { return amulet; }
    [[nodiscard]] float timer427() const override { return amuletTimer; }
    void SetHeartbeatInfection(float value) override { infection = value; }
    void HoldBlur(float amount) override { blur = amount; }
    [[nodiscard]] float Bloodloss() const override { return bloodloss; }
    void ChangeHealthWithoutBlood(float damage, const std::string& message) override
    {
        bloodloss += damage;
        deaths.push_back(message);
    }
    void Cough() override { ++coughs; }
};

struct Tick {
    Patient patient;
    std::vector<std::string> lines;
    // One value per disease, and zero means not active. The values carry over from one Run to the
    // next.
    std::vector<float> state = std::vector<float>(6, 0.0F);
    // Wraps the key in angle brackets, so the expected lines name the text asked for and don't
    // depend on a language file.
    std::function<std::string(std::string_view)> text = [](std::string_view key) {
        return "<" + std::string(key) + ">";
    };

    // Plays a single tick with exactly these draws. The check on the remaining draws makes a tick
    // that takes fewer than scripted fail, so the list also states how many draws the update
    // needs.
    void Run(std::initializer_list<ScriptedDraw> draws)
    {
        RandomStream stream;
        ScriptedDrawSource script(draws);
        // Declared after the stream and the script it refers to, so it is destroyed before them.
        ScopedDrawSource scripted(stream, script);
        const DiseaseTimers::Hub hub{[this](const std::string& line) { lines.push_back(line); }, text};
        DiseaseTimers::VYR1025Update(state, patient, stream, hub);
        EXPECT_EQ(script.Remaining(), 0U) << "every scripted draw is taken";
    }
};

TEST(Gameflow_Disease, NoActiveTimerDoesNothing)
{
    Tick tick;
    tick.Run({});
    EXPECT_EQ(tick.patient.max, 19);
    EXPECT_TRUE(tick.lines.empty());
    EXPECT_EQ(tick.patient.infection, -1.0F);
}

// Slot 0 takes one off the maximum per tick and slot 2 takes two, whether or not the draw brings a
// cough. The result stops at zero: 19 becomes 17 in slot 2, but 1 becomes 0, not -1. An empty
// meter doesn't stop the coughing.
TEST(Gameflow_Disease, CoughingTimersShrinkTheStaminaMeter)
{
    struct Case {
        const char* name;
        std::size_t index;
        int max;
        int draw;
        int maxAfter;
        int coughs;
    };
    const Case cases[] = {
        {"cough one in 32", 0, 19, 1, 18, 1},      {"no cough", 0, 19, 0, 18, 0},
        {"meter already empty", 0, 0, 1, 0, 1},    {"faster shrink", 2, 19, 1, 17, 1},
        {"faster shrink from one", 2, 1, 0, 0, 0}, {"faster shrink at zero", 2, 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        Tick tick;
        tick.patient.max = test.max;
        tick.state[test.index] = 1.0F;
        tick.Run({test.draw});
        EXPECT_EQ(tick.patient.max, test.maxAfter) << test.name;
        EXPECT_EQ(tick.patient.coughs, test.coughs) << test.name;
    }
}

TEST(Gameflow_Disease, ItchingShowsItsLineOneTimeInThreeHundred)
{
    Tick tick;
    tick.state[1] = 1.0F;
    tick.Run({0});
    tick.Run({1});
    EXPECT_EQ(tick.lines, std::vector<std::string>{"<game.vyr1162.a1>"});
}

// A tick adds 0.015. From 9.99 that would give 10.005, but crossing 10 puts the value at 10.1,
// clear of the threshold, so the following tick reaches 10.115 without a second line. Crossing 20
// works the same way, from 19.99 to 20.1.
TEST(Gameflow_Disease, PainWarnsOnceAtTenAndAtTwenty)
{
    Tick tick;
    tick.state[3] = 9.99F;
    tick.Run({});
    EXPECT_FLOAT_EQ(tick.state[3], 10.1F);
    tick.Run({});
    EXPECT_FLOAT_EQ(tick.state[3], 10.115F);
    tick.state[3] = 19.99F;
    tick.Run({});
    EXPECT_FLOAT_EQ(tick.state[3], 20.1F);
    EXPECT_EQ(tick.lines, (std::vector<std::string>{"<game.vyr1162.a3>", "<game.vyr1162.a2>"}));

    tick.patient.amuletTimer = 360.0F;
    tick.Run({});
    EXPECT_FLOAT_EQ(tick.state[3], 20.1F) << "VYR-427 holds the pain";
}

// The warning at 10 is the milder one, the one at 20 the graver, as the English file words them.
TEST(Gameflow_Disease, PainWarningsReadInTheOrderOfSeverity)
{
    // The language file is looked up from the source folder when the variable is set, otherwise
    // from the working directory, so without it the test must start in the project root.
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    const std::filesystem::path folder = source != nullptr ? source : std::filesystem::current_path();
    auto english = LanguageFile::Load(folder / "data/languages/English.txt");
    ASSERT_TRUE(english) << english.error();
    Tick tick;
    // Holds a reference to the loaded file, which is declared before the Tick and so outlives it.
    tick.text = [&english](std::string_view key) { return english->Text(key); };
    tick.state[3] = 9.99F;
    tick.Run({});
    tick.state[3] = 19.99F;
    tick.Run({});
    EXPECT_EQ(tick.lines, (std::vector<std::string>{"You feel very sick. Your skin is covered in sores.",
                                                    "Your body is failing. You can hardly breathe."}));
}

// Six pips are few enough to cough and seven are not. With seven the tick runs on an empty script,
// as no draw is expected there.
TEST(Gameflow_Disease, OutOfBreathCoughsOnlyWithFewPips)
{
    Tick winded;
    winded.state[4] = 1.0F;
    winded.patient.pips = 6;
    winded.Run({1.4F}); // 0 to 13, nearest whole number 1
    winded.Run({1.5F}); // a half goes to the even neighbour, 2
    winded.Run({0.5F}); // and here to 0
    EXPECT_EQ(winded.patient.coughs, 1);

    Tick rested;
    rested.state[4] = 1.0F;
    rested.patient.pips = 7;
    rested.Run({});
    EXPECT_EQ(rested.patient.coughs, 0);
}

// The heartbeat value is the timer / 200 + 0.45. Seven ticks take the timer from 1 to 106, which
// is 15 a tick, and give 0.98. By the same step the eighth tick reaches 121, where the heartbeat
// drops to 0 and the view blurs, and the tenth reaches 151, where the patient dies.
TEST(Gameflow_Disease, HeartFailureKillsOnTheTenthTickUnlessShielded)
{
    Tick tick;
    tick.state[5] = 1.0F;
    for (int i = 0; i < 7; ++i) {
        tick.Run({});
    }
    EXPECT_FLOAT_EQ(tick.patient.infection, 106.0F / 200.0F + 0.45F);
    EXPECT_EQ(tick.patient.blur, -1.0F);
    tick.Run({});
    EXPECT_EQ(tick.patient.infection, 0.0F);
    EXPECT_EQ(tick.patient.blur, 0.5F);
    tick.Run({});
    EXPECT_TRUE(tick.patient.deaths.empty());
    tick.Run({});
    EXPECT_EQ(tick.patient.deaths, std::vector<std::string>{"<game.vyr1162.death>"});
    tick.Run({});
    EXPECT_EQ(tick.patient.deaths.size(), 1U) << "no second death once dead";

    Tick shielded;
    shielded.state[5] = 50.0F;
    shielded.patient.amulet = true;
    shielded.Run({});
    // The amulet freezes the timer at 50 but the heartbeat is still set from it: 50 / 200 + 0.45 =
    // 0.7.
    EXPECT_EQ(shielded.state[5], 50.0F);
    EXPECT_FLOAT_EQ(shielded.patient.infection, 50.0F / 200.0F + 0.45F);
}

} // namespace
} // namespace facility
