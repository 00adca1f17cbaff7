/*
 * Writes and reads saved games and templates in a temporary data folder and looks at what is left
 * on disk. WriteSaveGame and WriteTemplate take an optional FileSteps, through which FailingSteps
 * breaks one chosen stage of a write while the rest does its real work. The promises under test
 * are that a failed save leaves the earlier one readable, that a refused name touches nothing, and
 * that CheckSaveGame tells a broken file from one of another version.
 */
#include "game/gameflow/SaveGameFiles.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// Two records from this function differ in mapSeed alone, so the seed shows which save a file
// holds. The version is the current one, as CheckSaveGame demands.
LevelSaveable SavedGame(int mapSeed)
{
    LevelSaveable record;
    record.SaveVersion = CurrentSaveVersion;
    record.SaveTime = "01/02/2024 10:00:00";
    record.mapSeed = mapSeed;
    SaveableLevelObject room;
    room.id = "room2storage";
    room.RoomID = "room2storage_41020";
    room.posX = 41;
    room.posZ = 20.5F;
    record.ots_list = std::vector{room};
    return record;
}

// SaveVersion is left at 0, which is how a template placed among the saves is recognised as no
// loadable game. Its object list is present but empty.
LevelSaveable Template()
{
    LevelSaveable record;
    record.ots_list = std::vector<SaveableLevelObject>{};
    record.MapEditor_RoomData = std::vector{ME_RoomData{20.5F, 41}};
    return record;
}

// Tests compare the result with a vector, so they depend on the order in which ListFolder returns
// names: "slot1.sav" before "slot1.sav.bak".
std::vector<std::string> Names(const std::filesystem::path& folder) { return ListFolder(folder).value(); }

// The real steps, except that the named one fails; a failing write first writes half the bytes, as a full disk
// would. Counts the steps it was asked to do.
class FailingSteps final : public FileSteps {
public:
    // None lets each step through and is used where just the call count matters.
    enum class Step { None, Write, Sync, KeepBackup, Rename };
    explicit FailingSteps(Step failing) : failAt(failing) {}

    Status CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                           std::filesystem::path& created) override
    {
        // The count rises here alone, at the creation of the temporary file, so a count of 0 means
        // that no write got as far as making one.
        ++calls;
        return FileSteps::CreateTemporary(folder, stem, fd, created);
    }
    Status Write(int fd, std::string_view bytes) override
    {
        if (failAt != Step::Write) {
            return FileSteps::Write(fd, bytes);
        }
        (void)FileSteps::Write(fd, bytes.substr(0, bytes.size() / 2));
        // The status of the half write is dropped on purpose: the step reports failure whether or
        // not those bytes reached the disk.
        return Injected();
    }
    Status Sync(int fd) override { return failAt == Step::Sync ? Injected() : FileSteps::Sync(fd); }
    Status KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) override
    {
        return failAt == Step::KeepBackup ? Injected() : FileSteps::KeepBackup(target, backup);
    }
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return failAt == Step::Rename ? Injected() : FileSteps::Rename(from, to);
    }

    int calls = 0;

private:
    // The fixed text lets a test recognise this failure inside the message that WriteSaveGame
    // passes on.
    static Status Injected() { return Status::Error("injected failure"); }

    Step failAt;
};

TEST(SaveGame_Files, SavesAndTemplatesGoToTheirFoldersWhichAreMadeWhenMissing)
{
    const test::TempFolder data;
    ASSERT_TRUE(WriteSaveGame(data.path(), "slot1", SavedGame(42)));
    ASSERT_TRUE(WriteTemplate(data.path(), "lab.MT", Template()));

    EXPECT_EQ(Names(data / "saves"), std::vector<std::string>{"slot1.sav"});
    EXPECT_EQ(Names(data / "templates"), std::vector<std::string>{"lab.MT"});
    // Reading accepts a name with or without its extension: "slot1.sav" finds what was saved as
    // "slot1", and "lab" finds "lab.MT".
    EXPECT_EQ(ReadSaveGame(data.path(), "slot1.sav").value(), SavedGame(42));
    EXPECT_EQ(ReadTemplate(data.path(), "lab").value(), Template());
}

TEST(SaveGame_Files, SavingAgainReplacesTheFileAndKeepsThePreviousOneAsBackup)
{
    const test::TempFolder data;
    ASSERT_TRUE(WriteSaveGame(data.path(), "slot1", SavedGame(1)));
    ASSERT_TRUE(WriteSaveGame(data.path(), "slot1", SavedGame(2)));

    EXPECT_EQ(ReadSaveGame(data.path(), "slot1").value(), SavedGame(2));
    const std::filesystem::path backup = BackupPath(data / "saves" / "slot1.sav");
    EXPECT_EQ(ReadLevelFile(backup).value(), SavedGame(1));
    EXPECT_EQ(Names(data / "saves"), (std::vector<std::string>{"slot1.sav", "slot1.sav.bak"}));
}

TEST(SaveGame_Files, AFailedSaveIsReportedAndLeavesTheOldSaveIntact)
{
    using Step = FailingSteps::Step;
    // Each step gets its own folder, so leftovers of one failure cannot hide those of another. A
    // backup that cannot be kept fails the whole save, just as a failed rename does.
    for (const Step failing : {Step::Write, Step::Sync, Step::KeepBackup, Step::Rename}) {
        const test::TempFolder data;
        ASSERT_TRUE(WriteSaveGame(data.path(), "slot1", SavedGame(1)));

        FailingSteps steps(failing);
        const Status saved = WriteSaveGame(data.path(), "slot1", SavedGame(2), steps);

        const int step = static_cast<int>(failing);
        EXPECT_FALSE(saved) << step;
        EXPECT_NE(saved.message().find("injected failure"), std::string::npos) << saved.message();
        EXPECT_EQ(ReadSaveGame(data.path(), "slot1").value(), SavedGame(1)) << step;
        // Whether a backup exists depends on how far the save got, so both listings are accepted.
        // Any third name would be a leftover temporary file.
        const std::vector<std::string> left = Names(data / "saves");
        EXPECT_TRUE(left == std::vector<std::string>{"slot1.sav"} ||
                    left == (std::vector<std::string>{"slot1.sav", "slot1.sav.bak"}))
            << step << ": no temporary file is left";
    }
}

TEST(SaveGame_Files, NamesThatAreNotOneSafeFileNameAreRefusedBeforeAnythingIsMade)
{
    const char* const refused[] = {"", ".", "..", "../slot1", "a/b", "/tmp/slot1", "a\\b", "tab\tname"};
    for (const char* name : refused) {
        const test::TempFolder data;
        // Counting steps shows that the name is refused before the write begins, which the
        // returned status alone would not prove.
        FailingSteps steps(FailingSteps::Step::None);
        EXPECT_FALSE(WriteSaveGame(data.path(), name, SavedGame(1), steps)) << name;
        EXPECT_FALSE(WriteTemplate(data.path(), name, Template(), steps)) << name;
        EXPECT_FALSE(ReadSaveGame(data.path(), name).ok()) << name;
        EXPECT_EQ(steps.calls, 0) << name;
        EXPECT_EQ(Names(data.path()), std::vector<std::string>{}) << name << ": not even a folder";
    }
}

TEST(SaveGame_Files, TheMenuLoadsOnlyReadableSavesOfTheCurrentVersion)
{
    const test::TempFolder data;
    ASSERT_TRUE(WriteSaveGame(data.path(), "good", SavedGame(1)));
    LevelSaveable older = SavedGame(1);
    older.SaveVersion = 7;
    ASSERT_TRUE(WriteSaveGame(data.path(), "older", older));
    ASSERT_TRUE(WriteSaveGame(data.path(), "template", Template()));
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(SavedGame(1)).value();
    // The stream does not create folders, so it relies on the saves above having made "saves". It
    // is a temporary object, closed at the end of the statement, so the bytes are in the file
    // before the checks read it. The copy is one byte short.
    std::ofstream(data / "saves" / "cut.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 1));
    data.Write("saves/notes.sav", "not a saved game");

    struct Case {
        const char* file;
        std::string_view refusal;
    };
    const Case cases[] = {
        {"good.sav", ""},
        {"older.sav", SaveVersionErrorKey},
        {"template.sav", SaveVersionErrorKey},
        {"cut.sav", SaveBrokenErrorKey},
        {"notes.sav", SaveBrokenErrorKey},
        {"missing.sav", SaveBrokenErrorKey},
    };
    for (const Case& test : cases) {
        const SaveGameCheck check = CheckSaveGame(data / "saves" / test.file);
        EXPECT_EQ(check.refusalKey, test.refusal) << test.file;
        EXPECT_EQ(check.loadable(), test.refusal.empty()) << test.file;
        EXPECT_EQ(check.problem.empty(), test.refusal.empty()) << test.file << ": " << check.problem;
        // A file of another version still hands over its record, so the caller can show its
        // details; a broken or missing file has none to give.
        EXPECT_EQ(check.record.has_value(), test.refusal != SaveBrokenErrorKey) << test.file;
    }
    EXPECT_EQ(CheckSaveGame(data / "saves" / "good.sav").record->SaveTime, "01/02/2024 10:00:00");
    EXPECT_EQ(ReadSaveGame(data.path(), "template").value().SaveVersion, 0) << "the restore itself reads any version";
}

} // namespace
} // namespace facility
