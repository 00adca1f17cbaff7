/*
 * Checks the reader of the JSON file that lists replacement clips for every sound slot. Document
 * builds a complete valid text from the slot table, and a test swaps in the one part it is about.
 * Parsing yields either the recipes by slot index or an error that starts with the file's name and
 * points to the faulty place. The last tests load from disk, where an unchanged file is shared and
 * a rewritten one is read again.
 */
#include "game/content/StandInSounds.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "game/content/SoundSlots.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// A valid file with one short click per slot, where a test may replace the clips of some slots (the JSON
// text of the slot's "clips" array) or the whole entry of a slot.
std::string Document(const std::map<std::string, std::string>& clips = {},
                     const std::map<std::size_t, std::string>& entries = {}, const std::string& rate = "22050")
{
    // The sample rate is passed as text and pasted in unquoted, so a test can also supply a value
    // that the parser refuses.
    std::string text = R"({"sampleRate": )" + rate + R"(, "slots": [)";
    const auto slots = SoundSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        text += i == 0 ? "" : ",";
        const std::string name(slots[i].name);
        // A whole entry is chosen by index and takes precedence over a clip list chosen by name.
        // This makes it possible to put a wrong slot name at a position, which the clip list alone
        // cannot do.
        if (entries.contains(i)) {
            text += entries.at(i);
            continue;
        }
        const auto replaced = clips.find(name);
        // The default recipe keeps within every limit: a click of 0.2 s at 900 Hz. A slot that a
        // test leaves alone therefore causes no error of its own.
        const std::string list = replaced != clips.end()
                                     ? replaced->second
                                     : R"([{"name": "A", "family": "click", "seconds": 0.2, "pitch": 900}])";
        text += R"({"slot": ")" + name + R"(", "clips": )" + list + "}";
    }
    return text + "]}";
}

TEST(Content_StandInSounds, ReadsEveryRecipe)
{
    // Both recipes respect the rules for their family: a door lasts 0.2 to 1.5 s, while a hum has
    // to be a loop of exactly 4 s.
    const auto sounds = StandInSounds::Parse(
        Document({{"OpenDoorSFX", R"([{"name": "DoorOpen1", "family": "door", "seconds": 1.2, "pitch": 180},
                                      {"name": "DoorOpen2", "family": "hum", "seconds": 4, "pitch": 60,
                                       "loop": true}])"}}),
        "sounds.json");
    ASSERT_TRUE(sounds) << sounds.error();
    EXPECT_EQ(sounds->SampleRate(), 22050);
    // Slot 0 is OpenDoorSFX, the first of the table, whose clips were replaced above.
    const auto clips = sounds->Clips(0);
    ASSERT_EQ(clips.size(), 2U);
    EXPECT_EQ(clips[0].name, "DoorOpen1");
    EXPECT_EQ(clips[0].family, StandInFamily::Door);
    EXPECT_FLOAT_EQ(clips[0].seconds, 1.2F);
    EXPECT_FLOAT_EQ(clips[0].pitch, 180.0F);
    // The first recipe has no "loop" field, which reads as false.
    EXPECT_FALSE(clips[0].loop);
    EXPECT_TRUE(clips[1].loop);
    // The seeds differ even within a slot, so two clips of one family need not sound the same.
    EXPECT_NE(clips[0].seed, clips[1].seed);
    // The same clip name in another slot gets its own seed.
    EXPECT_NE(sounds->Clips(1)[0].seed, sounds->Clips(2)[0].seed);
    // The count is one past the last valid index; such an index gives an empty list rather than an
    // error.
    EXPECT_TRUE(sounds->Clips(SoundSlotCount).empty());
}

TEST(Content_StandInSounds, RefusesBrokenFilesWithThePlace)
{
    // A valid recipe, so the cases built from it fail through its position or its repetition and
    // not through its contents.
    const std::string click = R"({"name": "A", "family": "click", "seconds": 0.2, "pitch": 900})";
    struct Case {
        const char* name;
        std::string text;
        // Only a piece of the expected message, enough to fix the place and the rule; the
        // remaining wording can change without breaking the test.
        const char* error;
    };
    // Some cases also fix the order of the checks. The one with an extra top field has an empty
    // slot list too, yet the unknown field is reported. The hum of 1 s is refused for not looping,
    // not for its length. The text of blanks is no JSON either, but its size is reported, so the
    // size is checked before parsing. In the out-of-order case the entry at index 1 repeats the
    // name of slot 0, and the message names the slot expected there.
    const Case cases[] = {
        {"not JSON", "{", "sounds.json: "},
        {"not an object", "[]", "sounds.json: (top): "},
        {"unknown top field", R"({"sampleRate": 22050, "slots": [], "extra": 1})", "(top): unknown field \"extra\""},
        {"sample rate", Document({}, {}, "100"), "sampleRate: "},
        {"a slot missing", R"({"sampleRate": 22050, "slots": []})", "slots: a list of all 211 sound slots"},
        {"slots out of order", Document({}, {{1, R"({"slot": "OpenDoorSFX", "clips": [)" + click + "]}"}}),
         "slots[1].slot: expected \"CloseDoorSFX\""},
        {"two clips in a clip slot",
         Document({{"DoorCheckpoint", "[" + click + "," +
                                          R"({"name": "B", "family": "click",
                                                                          "seconds": 0.2, "pitch": 900}])"}}),
         "slots[9].clips: \"DoorCheckpoint\" holds one clip, not 2"},
        {"empty list", Document({{"OpenDoorSFX", "[]"}}), "slots[0].clips: a list holds 1 to 64 clips"},
        {"twice the same name", Document({{"OpenDoorSFX", "[" + click + "," + click + "]"}}),
         "slots[0].clips[1].name: \"A\" appears twice"},
        {"unknown clip field", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "click", "seconds": 0.2,
                                                               "pitch": 900, "lopp": true}])"}}),
         "slots[0].clips[0]: unknown field \"lopp\""},
        {"empty name", Document({{"OpenDoorSFX", R"([{"name": "", "family": "click", "seconds": 0.2,
                                                       "pitch": 900}])"}}),
         "slots[0].clips[0].name: a clip name has 1 to 64"},
        {"name with a folder", Document({{"OpenDoorSFX", R"([{"name": "a/b", "family": "click", "seconds": 0.2,
                                                               "pitch": 900}])"}}),
         "slots[0].clips[0].name: a clip name is printable ASCII"},
        {"unknown family", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "squeak", "seconds": 0.2,
                                                           "pitch": 900}])"}}),
         "slots[0].clips[0].family: one of door"},
        {"seconds as text", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "click", "seconds": "1",
                                                            "pitch": 900}])"}}),
         "slots[0].clips[0].seconds: a number is needed"},
        {"one-shot too long", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "door", "seconds": 3,
                                                             "pitch": 180}])"}}),
         "slots[0].clips[0].seconds: a door clip lasts 0.2 to 1.5 s, not 3 s"},
        {"voice too short", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "voice", "seconds": 1,
                                                           "pitch": 180}])"}}),
         "a voice clip lasts 2 to 5 s, not 1 s"},
        {"music too short", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "music", "seconds": 5,
                                                           "pitch": 110}])"}}),
         "a music clip lasts 20 to 40 s, not 5 s"},
        {"loop of the wrong length", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "noise", "seconds": 2,
                                                                    "pitch": 800, "loop": true}])"}}),
         "slots[0].clips[0].seconds: a loop lasts 4 s, not 2 s"},
        {"hum that does not loop", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "hum", "seconds": 1,
                                                                  "pitch": 60}])"}}),
         "slots[0].clips[0].loop: a hum is always a loop"},
        {"loop as a number", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "noise", "seconds": 4,
                                                            "pitch": 60, "loop": 1}])"}}),
         "slots[0].clips[0].loop: true or false"},
        {"pitch out of range", Document({{"OpenDoorSFX", R"([{"name": "A", "family": "click", "seconds": 0.2,
                                                              "pitch": 5}])"}}),
         "slots[0].clips[0].pitch: a pitch is 20 to 8000 Hz, not 5"},
        {"too large", std::string(StandInSounds::MaxFileBytes + 1, ' '), "sounds.json: larger than"},
    };
    for (const Case& c : cases) {
        const auto sounds = StandInSounds::Parse(c.text, "sounds.json");
        ASSERT_FALSE(sounds) << c.name;
        EXPECT_NE(sounds.error().find(c.error), std::string::npos) << c.name << ": " << sounds.error();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix: each message opens with the file's name, whichever check refused the text.
        EXPECT_EQ(sounds.error().rfind("sounds.json: ", 0), 0U) << c.name << ": " << sounds.error();
    }
}

TEST(Content_StandInSounds, AMissingFileIsAnError)
{
    // Loading reports a file that cannot be opened as an error value, and its text has to contain
    // the path.
    const auto sounds = StandInSounds::Load("/nonexistent/stand-ins.json");
    ASSERT_FALSE(sounds);
    EXPECT_NE(sounds.error().find("/nonexistent/stand-ins.json"), std::string::npos);
}

TEST(Content_StandInSounds, AFileIsParsedOnceWhileItStaysAsItWas)
{
    const test::TempFolder folder;
    const std::filesystem::path file = folder.Write("stand-ins.json", Document());
    const auto first = StandInSounds::LoadShared(file);
    const auto again = StandInSounds::LoadShared(file);
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(again) << again.error();
    // Equal pointers mean that the second call handed out the same parsed object. Equal contents
    // would not prove that, since a second parse would give those too.
    EXPECT_EQ(first->get(), again->get());

    // Rewritten: read again, whether it now fails or holds other recipes.
    const auto later = [&file](std::chrono::seconds step) {
        // Two writes in quick succession can get the same time stamp from the file system, so the
        // stamp is moved forward by hand to make the change visible.
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + step);
    };
    // An empty object is valid JSON but has none of the needed fields. The call must now fail
    // instead of returning the recipes read before.
    folder.Write("stand-ins.json", "{}");
    later(std::chrono::seconds(1));
    EXPECT_FALSE(StandInSounds::LoadShared(file));
    folder.Write("stand-ins.json", Document({}, {}, "44100"));
    // The step has to differ from the one before. Writing sets the stamp back to about now, so
    // adding one second again could land on the stamp of the failed version; two seconds lie
    // beyond it.
    later(std::chrono::seconds(2));
    const auto rewritten = StandInSounds::LoadShared(file);
    ASSERT_TRUE(rewritten) << rewritten.error();
    // The new rate shows that neither the first result nor the failure in between is handed out
    // again.
    EXPECT_EQ((*rewritten)->SampleRate(), 44100);
    EXPECT_FALSE(StandInSounds::LoadShared("/nonexistent/stand-ins.json"));
}

} // namespace
} // namespace facility
