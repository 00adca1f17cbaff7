/*
 * Exercises the preference stores: typed values in MemoryPreferences, and FilePreferences, which
 * loads its file when constructed and writes changes on Flush. Most file tests write through one
 * store and read back through a second one on the same path, so they see what reached the disk and
 * not what is in memory. CountingSteps stands between the store and the file system to count or
 * fail the rename that puts a new file in place. ScopedLogCapture gathers the warnings a store
 * logs while it is in scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/FilePreferences.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// Reads the raw bytes without newline translation. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Real file steps that count the replacements made and can be told to fail them.
class CountingSteps : public FileSteps {
public:
    // A forced failure returns before the real rename, so the target file stays as it was and the
    // attempt is not counted.
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (failRenames) {
            return Status::Error("disk full");
        }
        ++renames;
        return FileSteps::Rename(from, to);
    }

    int renames = 0;
    bool failRenames = false;
};

TEST(Core_Preferences, KeysHoldOneValueOfOneType)
{
    MemoryPreferences prefs;
    prefs.SetInt("antiAlias", 1);
    prefs.SetFloat("screenGamma", 1.5F);
    prefs.SetString("mod", "original");

    EXPECT_EQ(prefs.GetInt("antiAlias", 7), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("screenGamma", 7), 1.5F);
    EXPECT_EQ(prefs.GetString("mod", "x"), "original");
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetFloat("antiAlias", 7), 7.0F) << "an integer is not read as a float";
    EXPECT_EQ(prefs.GetInt("mod", 7), 7);

    // A key lives under one type at a time: storing a float removes the integer, so GetInt falls
    // back to its default of 7.
    prefs.SetFloat("antiAlias", 0.5F);
    EXPECT_EQ(prefs.GetInt("antiAlias", 7), 7) << "setting another type replaces the value";
    EXPECT_FLOAT_EQ(prefs.GetFloat("antiAlias"), 0.5F);

    EXPECT_TRUE(prefs.HasKey("mod"));
    prefs.DeleteKey("mod");
    EXPECT_FALSE(prefs.HasKey("mod"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("screenGamma"));
    EXPECT_TRUE(prefs.entries().empty());
}

TEST(Core_Preferences, ANonFiniteFloatIsRefused)
{
    ScopedLogCapture log;
    MemoryPreferences prefs;
    prefs.SetFloat("touchSensitivity", 2.0F);
    // The refused value leaves the earlier 2.0 in place and logs one line.
    prefs.SetFloat("touchSensitivity", std::numeric_limits<float>::infinity());

    EXPECT_FLOAT_EQ(prefs.GetFloat("touchSensitivity"), 2.0F);
    EXPECT_EQ(log.sink().Lines().size(), 1U);
}

TEST(Core_Preferences, RoundTripThroughTheFile)
{
    const test::TempFolder folder;
    // Nothing in this test creates the "config" folder, so the store has to make it before it can
    // write.
    const auto path = folder / "config" / FilePreferences::FileName;
    {
        FilePreferences prefs(path);
        prefs.SetInt("antiAlias", 0);
        // The smallest int is spelled as a subtraction because 2147483648 does not fit an int
        // before the minus sign is applied.
        prefs.SetInt("ScreenShot", -2147483647 - 1);
        prefs.SetFloat("screenGamma", 0.1F);
        prefs.SetFloat("CrouchButton_x", -123.456F);
        prefs.SetString("mod", "Pack \"one\"\n\xC3\xA9");
        prefs.SetString("language", "");
        ASSERT_TRUE(prefs.Flush());
    }
    const FilePreferences again(path);
    EXPECT_EQ(again.GetInt("antiAlias", 7), 0);
    EXPECT_EQ(again.GetInt("ScreenShot"), -2147483647 - 1);
    // Compared exactly: the file must hold enough digits to give back the same float.
    EXPECT_EQ(again.GetFloat("screenGamma"), 0.1F);
    EXPECT_EQ(again.GetFloat("CrouchButton_x"), -123.456F);
    EXPECT_EQ(again.GetString("mod"), "Pack \"one\"\n\xC3\xA9");
    EXPECT_TRUE(again.HasKey("language"));
    EXPECT_EQ(again.entries().size(), 6U);
}

TEST(Core_Preferences, ChangesInOneFrameCostOneWrite)
{
    const test::TempFolder folder;
    // The store works through this object while the test reads its counter, so it is declared
    // first and outlives the store.
    CountingSteps steps;
    FilePreferences prefs(folder / FilePreferences::FileName, steps);

    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(steps.renames, 0) << "nothing changed yet";

    // A hundred set calls mark the store as changed, but the first Flush below writes them
    // together and the second finds nothing to do.
    for (int i = 0; i < 50; ++i) {
        prefs.SetFloat("musicVolume", static_cast<float>(i) / 50.0F);
        prefs.SetInt("showFPS", i % 2);
    }
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(steps.renames, 1);

    // The loop ended at i = 49, and 49 % 2 = 1, so this value is already stored.
    prefs.SetInt("showFPS", 1);
    prefs.DeleteKey("missing");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(steps.renames, 1) << "setting the stored value again or deleting a missing key changes nothing";

    prefs.DeleteKey("showFPS");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(steps.renames, 2);
    EXPECT_FALSE(FilePreferences(folder / FilePreferences::FileName).HasKey("showFPS"));
}

TEST(Core_Preferences, AFailedWriteIsReportedOnceAndRetried)
{
    const test::TempFolder folder;
    const auto path = folder / FilePreferences::FileName;
    CountingSteps steps;
    FilePreferences prefs(path, steps);
    prefs.SetInt("soundVolume", 1);
    ASSERT_TRUE(prefs.Flush());
    const std::string saved = Contents(path);

    // Capture begins after the good write, so the single line counted below comes from the two
    // failed flushes.
    ScopedLogCapture log;
    steps.failRenames = true;
    prefs.SetInt("soundVolume", 0);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(log.sink().Lines().size(), 1U);
    // New content takes over the real file only through the rename, so a failure there leaves the
    // last good version whole.
    EXPECT_EQ(Contents(path), saved);

    steps.failRenames = false;
    // No setter is called in between: the failed flushes must have kept the change pending for
    // this one to write.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(FilePreferences(path).GetInt("soundVolume", 7), 0);
}

TEST(Core_Preferences, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const test::TempFolder folder;
    const auto path = folder / FilePreferences::FileName;
    // The temporary stream closes at the end of the statement, so the cut-off text is on disk
    // before the store reads it.
    std::ofstream(path) << R"({"format": 1, "ints": {"a": )";

    // Must come before the store, which logs its warning while it is being constructed.
    ScopedLogCapture log;
    FilePreferences prefs(path);

    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_EQ(log.sink().Lines().size(), 1U);
    EXPECT_EQ(log.sink().Lines().at(0).level, LogLevel::Warning);
    // The += operator appends to the file name itself, where / would add a new path component.
    auto aside = path;
    aside += ".corrupt";
    EXPECT_EQ(Contents(aside), R"({"format": 1, "ints": {"a": )");
    EXPECT_FALSE(std::filesystem::exists(path));

    // After setting the bad file aside, the store still works and saves under the original name.
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(FilePreferences(path).GetInt("a"), 1);
}

TEST(Core_Preferences, EveryUnreadableFileKeepsItsOwnCopy)
{
    const test::TempFolder folder;
    const auto path = folder / FilePreferences::FileName;
    // Each pass finds the path free, because the store before it moved the broken file away. The
    // numbering starts at .2, after a first copy with no number, and no copy replaces an earlier
    // one.
    for (const char* broken : {"first", "second", "third"}) {
        std::ofstream(path) << broken;
        EXPECT_TRUE(FilePreferences(path).entries().empty());
    }
    EXPECT_EQ(Contents(folder / "preferences.json.corrupt"), "first");
    EXPECT_EQ(Contents(folder / "preferences.json.corrupt.2"), "second");
    EXPECT_EQ(Contents(folder / "preferences.json.corrupt.3"), "third");
}

TEST(Core_Preferences, TheFileFormatIsStrict)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // The limits sit just past what the types hold: 2147483648 is one above the int maximum, and
    // 1e39 is above the float maximum of about 3.4e38. A key in two sections is refused because a
    // key has a single value of a single type.
    const Case cases[] = {
        {"all sections", R"({"format":1,"ints":{"a":1},"floats":{"b":2},"texts":{"c":"x"}})", true},
        {"sections are optional", R"({"format":1})", true},
        {"no format", R"({"ints":{"a":1}})", false},
        {"other format", R"({"format":2})", false},
        {"unknown section", R"({"format":1,"bools":{}})", false},
        {"not an object", R"([1])", false},
        {"section not an object", R"({"format":1,"ints":[1]})", false},
        {"integer too large", R"({"format":1,"ints":{"a":2147483648}})", false},
        {"float in integers", R"({"format":1,"ints":{"a":1.5}})", false},
        {"float out of range", R"({"format":1,"floats":{"a":1e39}})", false},
        {"text in floats", R"({"format":1,"floats":{"a":"1"}})", false},
        {"number in texts", R"({"format":1,"texts":{"a":1}})", false},
        {"key in two sections", R"({"format":1,"ints":{"a":1},"texts":{"a":"x"}})", false},
        {"nested value", R"({"format":1,"texts":{"a":{"b":"c"}}})", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParsePreferences(c.text);
        EXPECT_EQ(parsed.ok(), c.ok) << c.name << ": " << parsed.error();
    }
    EXPECT_FALSE(ParsePreferences(std::string(PreferencesFileMaxBytes + 1, ' ')));
}

} // namespace
} // namespace facility
