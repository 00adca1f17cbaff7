// The built-in sound table as the rest of the game reads it: every name a component looks up must find the
// intended clip, and the lists read by position must keep their order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/content/ClipLookup.hpp"
#include "game/content/SoundLookups.hpp"
#include "game/content/SoundSlots.hpp"
#include "game/content/StandInSounds.hpp"

namespace facility {
namespace {

// Gives the root that holds data/; without the variable that is the working directory.
std::filesystem::path SourceFolder()
{
    const char* folder = std::getenv("FACILITY_SOURCE_DIR");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
}

// Loads the sound table once for the whole suite, since the tests only read it, and reaches it by
// slot name through Names.
class Content_BuiltInSounds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto loaded = StandInSounds::Load(SourceFolder() / "data/sounds/stand-ins.json");
        ASSERT_TRUE(loaded) << loaded.error();
        // Runs only after a successful load, because a failed ASSERT_TRUE returns from this
        // function and leaves the pointer null.
        sounds = new StandInSounds(std::move(loaded).value());
    }
    static void TearDownTestSuite()
    {
        delete sounds;
        sounds = nullptr;
    }

    // Returns a copy of a slot's clip names that the caller may change. An unknown slot is
    // recorded as a failure and gives an empty list, so the calling test carries on.
    static std::vector<std::string> Names(std::string_view slot)
    {
        const auto index = FindSoundSlot(slot);
        EXPECT_TRUE(index) << slot;
        return index ? sounds->ClipNames(*index) : std::vector<std::string>{};
    }

    static StandInSounds* sounds;
};

StandInSounds* Content_BuiltInSounds::sounds = nullptr;

TEST_F(Content_BuiltInSounds, EveryClipIsNamedAfterItsPackFile)
{
    // Entries beyond the pack's row exist only in the built-in content.
    const std::map<std::string_view, std::vector<std::string>> builtInExtras = {
        {"VYR035Gased", {"Gased3"}},
        {"IntroBangSFX", {"Rumble"}},
    };
    for (const SoundSlot& slot : SoundSlots()) {
        std::vector<std::string> expected;
        for (const std::string& path : ExpandPackFiles(slot.packFiles)) {
            // Keeps what follows the last slash. Without a slash, rfind gives npos and adding 1
            // wraps to 0, so the whole path stays.
            expected.push_back(path.substr(path.rfind('/') + 1));
        }
        if (const auto extra = builtInExtras.find(slot.name); extra != builtInExtras.end()) {
            // Extras go behind the pack's entries, so positions taken from the pack stay the same.
            expected.insert(expected.end(), extra->second.begin(), extra->second.end());
        }
        const std::vector<std::string> names = Names(slot.name);
        EXPECT_FALSE(names.empty()) << slot.name;
        // A slot without pack files has nothing to compare with and only has to hold some clip.
        if (!slot.packFiles.empty()) {
            EXPECT_EQ(names, expected) << slot.name;
        }
    }
}

TEST_F(Content_BuiltInSounds, EveryNameTheGameLooksUpFindsItsClip)
{
    for (const SoundLookup& c : SoundLookups()) {
        const std::vector<std::string> names = Names(c.slot);
        const auto found = c.wholeName ? FindClipByName(names, c.text) : FindClipByPart(names, c.text);
        // An empty expectation means that the searched text is itself the full clip name.
        const std::string_view expected = c.expected.empty() ? c.text : c.expected;
        // Must stop the test on failure, as the next line dereferences the result.
        ASSERT_TRUE(found) << c.slot << " \"" << c.text << '"';
        EXPECT_EQ(names[*found], expected) << c.slot << " \"" << c.text << '"';
    }
}

TEST_F(Content_BuiltInSounds, ListsReadByPositionKeepTheirOrder)
{
    struct Case {
        const char* slot;
        std::vector<std::string> names;
    };
    // The order is neither alphabetical nor always numeric: B3 stands before B1 in the endings,
    // and kill lines sit between the first voices.
    const Case cases[] = {
        {"endings", {"EndingA1", "EndingA2", "EndingB3", "EndingB2", "EndingB1"}},
        {"mtfThreatAnnouncmentSFX",
         {"ThreatAnnounc1", "ThreatAnnounc2", "ThreatAnnounc3", "ThreatAnnouncPossession", "ThreatAnnouncFinal"}},
        {"mtfAnnouncmentSFX", {"Announc", "Announc173Contain", "AnnouncAfter1", "AnnouncAfter2"}},
        {"Alarm2SFX",
         {"Alarm2_1", "Alarm2_2", "Alarm2_3", "Alarm2_4", "Alarm2_5", "Alarm2_6", "Alarm2_7", "Alarm2_8", "Alarm2_9",
          "Alarm2_10", "Alarm2_11"}},
        {"AlarmSFX", {"Alarm", "Alarm3", "Alarm4", "Alarm5"}},
        {"VYR008",
         {"Voices0", "KillScientist1", "Voices1", "KillScientist2", "Voices2", "Voices3", "Voices4", "Voices5",
          "Voices6"}},
        {"DamageSFX",
         {"Damage1", "Damage2", "Damage3", "Damage4", "Damage5", "Damage6", "Damage7", "Damage8", "Damage9"}},
        {"toZone", {"ToZone2", "ToZone3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(c.slot), c.names) << c.slot;
    }
    const std::vector<std::string> horror = Names("HorrorSFX");
    ASSERT_GE(horror.size(), 15U);
    // Number and position must agree for each entry, so Horror10 comes at 10 and not behind
    // Horror1 as alphabetical sorting would put it.
    for (std::size_t i = 0; i < horror.size(); ++i) {
        EXPECT_EQ(horror[i], "Horror" + std::to_string(i));
    }
}

TEST_F(Content_BuiltInSounds, ListsReadByPositionAreLongEnough)
{
    struct Case {
        const char* slot;
        std::size_t least;
    };
    // These are lower bounds: a longer list passes, a shorter one would leave some position read
    // by the game without a clip.
    const Case cases[] = {
        {"Vyr173SFX", 3},
        {"RustleSFX", 3},
        {"Slash", 2},
        {"IntroLightSFX", 1},
        {"VYR012", 7},
        {"VYR035Closet", 2},
        {"VYR035GasedKilled", 2},
        {"VYR035Gased", 3},
        {"VYR035GasedStop", 2},
        {"VYR035Help", 2},
        {"VYR049room2sl", 2},
        {"VYR096Guard", 2},
        {"SuicideGuard", 2},
        {"VYR1162NostalgiaCancer", 10},
        {"TentacleAttack", 1},
        {"mtfVYR049Detected", 1},
        {"CoughSFX", 1},
        {"RadioSFX2", 9},
        {"BreathSFX", 3},
        {"toZone", 2},
    };
    for (const Case& c : cases) {
        EXPECT_GE(Names(c.slot).size(), c.least) << c.slot;
    }
    // With equal lengths, a position valid in one list is valid in the other.
    EXPECT_EQ(Names("BreathSFX").size(), Names("GasBreathSFX").size());
}

TEST_F(Content_BuiltInSounds, VoicesOfTheInfectionAreReadAfterTheKillLinesGo)
{
    std::vector<std::string> voices = Names("VYR008");
    for (int removed = 0; removed < 2; ++removed) {
        // The first match goes each time: KillScientist1 at 1, then KillScientist2, which has
        // moved from 3 to 2.
        const auto kill = FindClipByPart(voices, "Kill");
        ASSERT_TRUE(kill);
        voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(*kill));
    }
    for (std::size_t i = 0; i <= 5; ++i) {
        EXPECT_EQ(voices[i], "Voices" + std::to_string(i));
    }
}

TEST_F(Content_BuiltInSounds, OnlyTheBreachAlarmIsNamedAlarm)
{
    // Of Alarm, Alarm3, Alarm4 and Alarm5 only the first may pass, although the built-in names
    // have no extension.
    std::vector<std::string> alarms;
    for (const std::string& name : Names("AlarmSFX")) {
        if (IsBreachAlarmName(name, ".mp3")) {
            alarms.push_back(name);
        }
    }
    EXPECT_EQ(alarms, std::vector<std::string>{"Alarm"});
}

} // namespace
} // namespace facility
