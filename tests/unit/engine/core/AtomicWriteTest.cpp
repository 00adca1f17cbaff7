/*
 * Checks that replacing a file leaves the old or the new contents whole, whichever step goes
 * wrong. The writer does its disk work through a FileSteps object, and two subclasses take its
 * place: one makes a chosen step fail while the others work, the other refuses all work from a
 * chosen step number on. After each write the tests look at what is left in a temporary folder:
 * the save, its .bak and any stray file.
 */
#include "engine/core/AtomicWrite.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/FileSystem.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// Each value but None picks the override in FailingSteps that reports a failure.
enum class Step { None, Create, Write, Sync, Close, KeepBackup, Rename, SyncFolder };

// The real steps, except that one of them fails; a failing write first writes half the bytes, as a full disk
// would.
class FailingSteps : public FileSteps {
public:
    explicit FailingSteps(Step failing) : failAt(failing) {}

    Status CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                           std::filesystem::path& created) override
    {
        // An injected failure creates no file and leaves fd and created as the caller set them.
        return failAt == Step::Create ? Injected() : FileSteps::CreateTemporary(folder, stem, fd, created);
    }
    Status Write(int fd, std::string_view bytes) override
    {
        // If the 12 bytes of "new contents" come in one call, "new co" reaches the temporary file
        // before the failure, so a writer that went on to rename it would be caught.
        if (failAt != Step::Write) {
            return FileSteps::Write(fd, bytes);
        }
        (void)FileSteps::Write(fd, bytes.substr(0, bytes.size() / 2));
        return Injected();
    }
    Status Sync(int fd) override { return failAt == Step::Sync ? Injected() : FileSteps::Sync(fd); }
    Status Close(int fd) override
    {
        // The real close comes first even when a failure is to be reported, or the test would leak
        // the descriptor.
        const Status closed = FileSteps::Close(fd);
        return failAt == Step::Close ? Injected() : closed;
    }
    Status KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) override
    {
        return failAt == Step::KeepBackup ? Injected() : FileSteps::KeepBackup(target, backup);
    }
    // The rename that puts the new contents in place; the backup's own rename goes on.
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return failAt == Step::Rename && to.extension() != ".bak" ? Injected() : FileSteps::Rename(from, to);
    }
    Status SyncFolder(const std::filesystem::path& folder) override
    {
        return failAt == Step::SyncFolder ? Injected() : FileSteps::SyncFolder(folder);
    }

private:
    static Status Injected() { return Status::Error("injected failure"); }

    Step failAt;
};

// The real steps until the process "dies" at step number `deathAt`: from then on every step fails and nothing
// more changes on the disk (descriptors are still closed, so the test leaks none).
class DyingSteps : public FileSteps {
public:
    explicit DyingSteps(int dyingAt) : deathAt(dyingAt) {}

    // A refused step is counted too, so steps passes deathAt only once some step was refused. A
    // write that needs exactly deathAt steps ends with the two equal and has not died.
    [[nodiscard]] bool died() const { return steps > deathAt; }

    Status CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                           std::filesystem::path& created) override
    {
        return Alive() ? FileSteps::CreateTemporary(folder, stem, fd, created) : Dead();
    }
    Status Write(int fd, std::string_view bytes) override { return Alive() ? FileSteps::Write(fd, bytes) : Dead(); }
    Status Sync(int fd) override { return Alive() ? FileSteps::Sync(fd) : Dead(); }
    Status Close(int fd) override
    {
        const bool alive = Alive();
        const Status closed = FileSteps::Close(fd);
        return alive ? closed : Dead();
    }
    // KeepBackup has no override in this class, so it is not a step of its own; the overridden
    // steps that the base version calls are counted one by one, and death can fall between them.
    Status Link(const std::filesystem::path& existing, const std::filesystem::path& link) override
    {
        return Alive() ? FileSteps::Link(existing, link) : Dead();
    }
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return Alive() ? FileSteps::Rename(from, to) : Dead();
    }
    Status SyncFolder(const std::filesystem::path& folder) override
    {
        return Alive() ? FileSteps::SyncFolder(folder) : Dead();
    }
    // A dead process cannot clean up after itself, so temporary files stay behind as they would
    // after a real crash.
    void Remove(const std::filesystem::path& path) override
    {
        if (Alive()) {
            FileSteps::Remove(path);
        }
    }

private:
    // With deathAt 2 the first two calls see 0 and 1 and pass, and the third sees 2 and is
    // refused, like all after it. With 0 nothing is done at all.
    bool Alive() { return steps++ < deathAt; }
    static Status Dead() { return Status::Error("the process is gone"); }

    int deathAt;
    int steps = 0;
};

// A missing file reads as "", which none of these tests writes, so a lost save shows up as a wrong
// text.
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
    // Two failures have their own tests below because they leave a different folder: a failed
    // rename with backup has already made the .bak, and a failed folder sync comes when the new
    // file is in place.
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
        // The exact listing shows that the temporary file is gone and that no .bak was left
        // either.
        EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"}) << c.name;
    }
}

TEST(Core_AtomicWrite, AFailedRenameWithBackupKeepsOldFileAndBackupOfIt)
{
    const test::TempFolder folder;
    Put(folder / "slot.sav", "old");
    FailingSteps steps(Step::Rename);

    // The backup is made before the new file is renamed into place, so a failure between the two
    // leaves both names with the old contents.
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

    // The folder is synced after the rename, so an error from the writer does not prove that the
    // old file is still there.
    EXPECT_FALSE(WriteFileAtomic(folder / "slot.sav", "new", steps));

    EXPECT_EQ(Contents(folder / "slot.sav"), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"slot.sav"});
}

TEST(Core_AtomicWrite, FailsWhenTheTargetCannotBeReplaced)
{
    const test::TempFolder folder;
    // A file cannot be renamed over a folder, so the first write fails at its last stage. The
    // second has no parent folder to write in, and the listing shows that the writer does not
    // create one.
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
    // Only one generation is kept: the third write replaces the backup "first" with "second".
    ASSERT_TRUE(WriteFileAtomicWithBackup(path, "third"));

    EXPECT_EQ(Contents(path), "third");
    EXPECT_EQ(Contents(BackupPath(path)), "second");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"slot.sav", "slot.sav.bak"}));
}

// A save interrupted at any step leaves the old or the new save, a backup of the one before, and temporary
// files that the next write to the folder sweeps away.
TEST(Core_AtomicWrite, AWriteStoppedAtAnyStepLeavesTheSaveAndABackup)
{
    // The loop has no upper limit of its own. It ends when deathAt reaches the number of steps a
    // whole write takes, as that write finishes without dying.
    for (int deathAt = 0;; ++deathAt) {
        SCOPED_TRACE("stopped at step " + std::to_string(deathAt));
        const test::TempFolder folder;
        const auto path = folder / "slot.sav";
        ASSERT_TRUE(WriteFileAtomicWithBackup(path, "first"));
        ASSERT_TRUE(WriteFileAtomicWithBackup(path, "second"));
        DyingSteps steps(deathAt);

        const Status status = WriteFileAtomicWithBackup(path, "third", steps);

        const std::string save = Contents(path);
        const std::string backup = Contents(BackupPath(path));
        EXPECT_TRUE(save == "second" || save == "third") << save;
        EXPECT_TRUE(backup == "first" || backup == "second") << backup;
        if (!steps.died()) {
            EXPECT_TRUE(status) << status.message();
            break;
        }
        EXPECT_FALSE(status);
        // Writing a different file shows that the sweep covers leftovers of other targets in the
        // same folder, not just its own.
        ASSERT_TRUE(WriteFileAtomic(folder / "other.sav", "other"));
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"other.sav", "slot.sav", "slot.sav.bak"}));
    }
}

} // namespace
} // namespace facility
