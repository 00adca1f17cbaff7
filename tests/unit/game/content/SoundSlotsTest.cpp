/*
 * Pins down the fixed table of sound slots and the short notation that names the files a sound
 * pack supplies for them. Code elsewhere can refer to a slot by its index, so order and name
 * look-up are checked together. For every slot the tests compare what happens to it at a pack's
 * start and whether it has pack files. The notation is tested first on small strings and then on
 * the whole table.
 */
#include "game/content/SoundSlots.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace facility {
namespace {

TEST(Content_SoundSlots, TableHoldsTheFixedSlotsInOrder)
{
    const auto slots = SoundSlots();
    ASSERT_EQ(slots.size(), 211U);
    EXPECT_EQ(slots.front().name, "OpenDoorSFX");
    EXPECT_EQ(slots[98].name, "Music");
    EXPECT_EQ(slots.back().name, "RoomAmbience");

    std::set<std::string_view> names;
    int clips = 0;
    for (const SoundSlot& slot : slots) {
        // A new name makes the set grow by one, so its size less one is the index of the current
        // slot: after the first insert the size is 1 and the look-up must give 0. A duplicate
        // would fail here and also shift each later index.
        EXPECT_TRUE(names.insert(slot.name).second) << slot.name;
        clips += slot.kind == SoundSlotKind::Clip ? 1 : 0;
        EXPECT_EQ(FindSoundSlot(slot.name), names.size() - 1) << slot.name;
    }
    EXPECT_EQ(clips, 79);
    // The look-up is case-sensitive; the first slot is spelled with a capital O.
    EXPECT_FALSE(FindSoundSlot("openDoorSFX"));
}

TEST(Content_SoundSlots, APackStartKeepsOnlyTheListedSlots)
{
    const std::set<std::string_view> kept = {
        "DoorCheckpoint",    "DoorOpen173",    "blackOut",       "room049Spawn",      "TentacleIdle",
        "TentacleSpawn",     "TentacleAttack", "mtfVYR049Clips", "mtfVYR049Detected", "mtfVYR096Detected",
        "mtfVYR106Detected", "emilyScream",    "toZone",         "firstEnterToHCZ",   "vomit"};
    // These are the kept slots that have no pack files: 7 of the 15 names above. The other 8 are
    // kept at the start although a pack has files for them.
    const std::set<std::string_view> builtInOnly = {"mtfVYR049Clips",    "mtfVYR049Detected", "mtfVYR096Detected",
                                                    "mtfVYR106Detected", "emilyScream",       "toZone",
                                                    "firstEnterToHCZ"};
    const std::set<std::string_view> clearedWithoutFiles = {
        "BulletMissSFX",   "Use914SFX",          "RadioBuzz",       "OldManCorrosionSFX",
        "OldManLaughSFX",  "OldManWallDecaySFX", "VYR970",          "mtfClassDSFX",
        "mtfSearchingSFX", "mtfTargetLostSFX",   "mtfThereHeIsSFX", "mtfVYR173ContSFX"};
    for (const SoundSlot& slot : SoundSlots()) {
        // The three checks split the table by two properties, kept or not and with files or
        // without. A slot added to the table without files must therefore be entered in one of the
        // two lists below the kept ones.
        const bool isKept = slot.packStart == PackStart::Kept;
        EXPECT_EQ(isKept, kept.contains(slot.name)) << slot.name;
        const bool withoutFiles = slot.packFiles.empty();
        EXPECT_EQ(isKept && withoutFiles, builtInOnly.contains(slot.name)) << slot.name;
        EXPECT_EQ(!isKept && withoutFiles, clearedWithoutFiles.contains(slot.name)) << slot.name;
    }
}

TEST(Content_SoundSlots, PackFileSetsExpandInRowOrder)
{
    // In the notation a folder ends with a colon, commas part its names and a semicolon starts the
    // next folder. A range includes both ends, so {9-11} gives 9, 10 and 11. The order of the
    // resulting paths matters, as the vectors are compared element by element.
    struct Case {
        const char* name;
        const char* files;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"range", "SFX/Door/: DoorOpen{1-3}", {"SFX/Door/DoorOpen1", "SFX/Door/DoorOpen2", "SFX/Door/DoorOpen3"}},
        {"text after the range",
         "SFX/Character/D9341/: breath{0-1}gas",
         {"SFX/Character/D9341/breath0gas", "SFX/Character/D9341/breath1gas"}},
        {"plain names keep their order", "SFX/Radio/: OhGod, RadioAlarm", {"SFX/Radio/OhGod", "SFX/Radio/RadioAlarm"}},
        {"no leading zeros past nine", "A/: Alarm2_{9-11}", {"A/Alarm2_9", "A/Alarm2_10", "A/Alarm2_11"}},
        {"two folders",
         "SFX/Ending/GateA/: EndingA{1-2}; SFX/Ending/GateB/: EndingB3, EndingB2",
         {"SFX/Ending/GateA/EndingA1", "SFX/Ending/GateA/EndingA2", "SFX/Ending/GateB/EndingB3",
          "SFX/Ending/GateB/EndingB2"}},
        {"spaces and brackets are part of names",
         "SFX/Ambient/Room ambience/: The Dread, HaveMercyOnMe(Choir)",
         {"SFX/Ambient/Room ambience/The Dread", "SFX/Ambient/Room ambience/HaveMercyOnMe(Choir)"}},
        {"a broken range is a plain name", "F/: Bad{3-1}, Odd{x-2}", {"F/Bad{3-1}", "F/Odd{x-2}"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandPackFiles(c.files), c.paths) << c.name;
    }
}

TEST(Content_SoundSlots, APackSuppliesSixHundredAndEightyFiles)
{
    std::size_t files = 0;
    for (const SoundSlot& slot : SoundSlots()) {
        const auto paths = ExpandPackFiles(slot.packFiles);
        files += paths.size();
        if (slot.kind == SoundSlotKind::Clip) {
            // A slot of the Clip kind has room for a single sound, so its row may expand to one
            // path or none, but not to a range of several.
            EXPECT_LE(paths.size(), 1U) << slot.name;
        }
    }
    EXPECT_EQ(files, 680U);
}

} // namespace
} // namespace facility
