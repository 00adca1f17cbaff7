#include "engine/core/AtomicWrite.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/FileSystem.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

enum class Step { None, Create, Write, Sync, Close, KeepBackup, Rename, SyncFolder };

// The real steps, except that one of them fails; a failing write first writes half the bytes, as a full disk
// would.
class FailingSteps : public FileSteps {
public:
    explicit FailingSteps(Step failing) : failAt(failing) {}

    Status CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                           std::filesystem::path& created) override
    {
        return failAt == Step::Create ? Injected() : FileSteps::CreateTemporary(folder, stem, fd, created);
    }
    Status Write(int fd, std::string_view bytes) override
    {
        if (failAt != Step::Write) {
            return FileSteps::Write(fd, bytes);
        }
        (void)FileSteps::Write(fd, bytes.substr(0, bytes.size() / 2));
        return Injected();
    }
    Status Sync(int fd) override { return failAt == Step::Sync ? Injected() : FileSteps::Sync(fd); }
    Status Close(int fd) override
    {
        const Status closed = FileSteps::Close(fd);
        return failAt == Step::Close ? Injected() : closed;
    }
    Status KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) override
    {
        return failAt == Step::KeepBackup ? Injected() : FileSteps::KeepBackup(target, backup);
    }
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return failAt == Step::Rename ? Injected() : FileSteps::Rename(from, to);
    }
    Status SyncFolder(const std::filesystem::path& folder) override
    {
        return failAt == Step::SyncFolder ? Injected() : FileSteps::SyncFolder(folder);
    }

private:
    static Status Injected() { return Status::Error("injected failure"); }

    Step failAt;
};

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Put(const std::filesystem::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const test::TempFolder& folder) { return ListFolder(folder.path()).value(); }

TEST(Core_AtomicWrite, ReplacesTheFileAndLeavesNothingElse)
{
    const test::TempFolder folder;
    Put(folder / "slot.sav", "old");

    ASSERT_TRUE(WriteFileAtomic(folder / "slot.sav", "new contents"));

    EXPECT_EQ(Contents(folder / "slot.sav"), "new contents");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"});
}

TEST(Core_AtomicWrite, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* name;
        Step failing;
        bool withBackup;
    };
    const Case cases[] = {
        {"create", Step::Create, false},    {"torn write", Step::Write, false},
        {"sync", Step::Sync, false},        {"close", Step::Close, false},
        {"rename", Step::Rename, false},    {"torn write, with backup", Step::Write, true},
        {"backup", Step::KeepBackup, true},
    };
    for (const auto& c : cases) {
        const test::TempFolder folder;
        Put(folder / "slot.sav", "old");
        FailingSteps steps(c.failing);

        const Status status = c.withBackup ? WriteFileAtomicWithBackup(folder / "slot.sav", "new contents", steps)
                                           : WriteFileAtomic(folder / "slot.sav", "new contents", steps);

        EXPECT_FALSE(status) << c.name;
        EXPECT_NE(status.message().find("injected failure"), std::string::npos) << c.name << ": " << status.message();
        EXPECT_EQ(Contents(folder / "slot.sav"), "old") << c.name;
        EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"}) << c.name;
    }
}

TEST(Core_AtomicWrite, AFailedRenameWithBackupKeepsOldFileAndBackupOfIt)
{
    const test::TempFolder folder;
    Put(folder / "slot.sav", "old");
    FailingSteps steps(Step::Rename);

    EXPECT_FALSE(WriteFileAtomicWithBackup(folder / "slot.sav", "new", steps));

    EXPECT_EQ(Contents(folder / "slot.sav"), "old");
    EXPECT_EQ(Contents(folder / "slot.sav.bak"), "old");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"slot.sav", "slot.sav.bak"}));
}

TEST(Core_AtomicWrite, AFailedFolderSyncIsReportedAfterTheNewFileIsInPlace)
{
    const test::TempFolder folder;
    Put(folder / "slot.sav", "old");
    FailingSteps steps(Step::SyncFolder);

    EXPECT_FALSE(WriteFileAtomic(folder / "slot.sav", "new", steps));

    EXPECT_EQ(Contents(folder / "slot.sav"), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"});
}

TEST(Core_AtomicWrite, FailsWhenTheTargetCannotBeReplaced)
{
    const test::TempFolder folder;
    std::filesystem::create_directories(folder / "slot.sav" / "inside");

    EXPECT_FALSE(WriteFileAtomic(folder / "slot.sav", "new"));
    EXPECT_FALSE(WriteFileAtomic(folder / "missing" / "slot.sav", "new"));

    EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"});
}

TEST(Core_AtomicWrite, BackupHoldsThePreviousContents)
{
    const test::TempFolder folder;
    const auto path = folder / "slot.sav";

    ASSERT_TRUE(WriteFileAtomicWithBackup(path, "first"));
    EXPECT_FALSE(std::filesystem::exists(BackupPath(path)));

    ASSERT_TRUE(WriteFileAtomicWithBackup(path, "second"));
    ASSERT_TRUE(WriteFileAtomicWithBackup(path, "third"));

    EXPECT_EQ(Contents(path), "third");
    EXPECT_EQ(Contents(BackupPath(path)), "second");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"slot.sav", "slot.sav.bak"}));
}

} // namespace
} // namespace facility
