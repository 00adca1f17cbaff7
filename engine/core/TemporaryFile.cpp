/*
 * Replaces a file's contents by writing them to a temporary neighbour and renaming that over the
 * target. Open creates the temporary file, Write adds to it through the descriptor, and Commit
 * finishes it; the destructor runs Discard, which clears up what Commit did not complete. The
 * descriptor and the temporary path record the progress: when Commit fails after closing, the path
 * is still set, so the leftover can be removed. A process-wide set of paths keeps one object's
 * sweep of the folder away from files that other objects are writing.
 */
#include "engine/core/TemporaryFile.hpp"

#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

constexpr std::string_view TemporaryMark = ".tmp";
constexpr std::size_t UniqueLetters = 6; // what the system appends to make the name unique

// The temporary files this process is writing now, on any thread: a stale-file sweep must leave them alone.
class FilesInUse {
public:
    void Add(const std::filesystem::path& path)
    {
        const std::lock_guard lock(mutex);
        paths.insert(path);
    }
    void Drop(const std::filesystem::path& path)
    {
        const std::lock_guard lock(mutex);
        paths.erase(path);
    }
    bool Contains(const std::filesystem::path& path)
    {
        const std::lock_guard lock(mutex);
        return paths.contains(path);
    }

private:
    std::mutex mutex;
    std::set<std::filesystem::path> paths;
};

FilesInUse& InUse()
{
    static FilesInUse files;
    return files;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, FileSteps& steps)
{
    // A target without a folder is swept in the current one, but the paths below are still built
    // from the empty folder: "name" and "./name" would be different keys in the set.
    const std::filesystem::path listed = folder.empty() ? std::filesystem::path(".") : folder;
    Result<std::vector<std::string>> names = ListFolder(listed, {ListKind::Files, {}});
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        const std::filesystem::path path = folder / name;
        if (TemporaryFile::IsTemporaryName(name) && !InUse().Contains(path)) {
            steps.Remove(path);
            Log::Info("Removed " + path.string() + ", left by an interrupted write");
        }
    }
}

} // namespace

// The folder is taken from the member, as the parameter is already moved from; this needs `target`
// declared before `folder`. The steps are kept by reference and used by the destructor, so they
// must outlive this object.
TemporaryFile::TemporaryFile(std::filesystem::path targetPath, FileSteps& fileSteps)
    : target(std::move(targetPath)), folder(target.parent_path()), steps(fileSteps)
{}

TemporaryFile::~TemporaryFile() { Discard(); }

bool TemporaryFile::IsTemporaryName(std::string_view name)
{
    constexpr std::size_t suffix = TemporaryMark.size() + UniqueLetters;
    // The shortest match has a dot, one character of the target's name and the 10-character
    // ending. In ".save.tmpAb12Cd", 15 characters long, the mark is looked for at 15 - 10 = 5.
    if (name.size() < 2 + suffix || name.front() != '.') {
        return false;
    }
    if (name.substr(name.size() - suffix, TemporaryMark.size()) != TemporaryMark) {
        return false;
    }
    for (const char c : name.substr(name.size() - UniqueLetters)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

Status TemporaryFile::Open()
{
    RemoveStaleTemporaries(folder, steps);
    if (Status created = steps.CreateTemporary(folder, target.filename().string(), fd, temporary); !created) {
        // Resetting both leaves Discard nothing to close or remove after a failed creation.
        fd = -1;
        temporary.clear();
        return created;
    }
    InUse().Add(temporary);
    return Status::Ok();
}

Status TemporaryFile::Write(std::string_view bytes)
{
    if (fd < 0) {
        return Status::Error("the temporary file of " + target.string() + " is not open");
    }
    return steps.Write(fd, bytes);
}

Status TemporaryFile::Commit(const std::filesystem::path& backup)
{
    if (fd < 0) {
        return Status::Error("the temporary file of " + target.string() + " is not open");
    }
    Status status = steps.Sync(fd);
    // Close even after a failed sync, so the descriptor never leaks; a failed close is a failed write.
    const Status closed = steps.Close(fd);
    fd = -1;
    if (status && !closed) {
        status = closed;
    }
    std::error_code error;
    // The backup is made while the target still holds its old contents, and a failure here stops
    // before the rename.
    if (status && !backup.empty() && std::filesystem::exists(target, error)) {
        status = steps.KeepBackup(target, backup);
    }
    if (status) {
        status = steps.Rename(temporary, target);
    }
    if (!status) {
        return status;
    }
    InUse().Drop(temporary);
    // The name no longer exists after the rename; clearing it before the folder sync keeps the
    // destructor from acting on it even when that sync fails.
    temporary.clear();
    return steps.SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

void TemporaryFile::Discard()
{
    if (fd >= 0) {
        (void)steps.Close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        steps.Remove(temporary);
        InUse().Drop(temporary);
        temporary.clear();
    }
}

} // namespace facility
