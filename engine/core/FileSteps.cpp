/*
 * Wraps the POSIX calls behind a durable file replacement and turns their errno values into Status
 * messages. The descriptor from CreateTemporary belongs to the caller, who passes it to Write and
 * Sync and must end with Close. KeepBackup is built from the other virtual steps, so overriding
 * one of those changes it too. The class holds no state, so one shared instance can serve many
 * callers.
 */
#include "engine/core/FileSteps.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace facility {

namespace {

Status SystemError(std::string_view what, const std::filesystem::path& path, int error)
{
    return Status::Error(std::string(what) + " " + path.string() + ": " +
                         std::error_code(error, std::generic_category()).message());
}

// These errors say that a hard link cannot be made here, such as EXDEV across file systems or
// EMLINK at the link limit, and Link answers them with a copy.
bool HardLinksUnsupported(int error) { return error == EPERM || error == ENOTSUP || error == EXDEV || error == EMLINK; }

Status SyncPath(const std::filesystem::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return SystemError("could not open", path, errno);
    }
    const int synced = ::fsync(fd);
    // The close below may overwrite errno, so the value from fsync is saved first.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself has still happened.
    if (synced != 0 && error != EINVAL && error != ENOTSUP) {
        return SystemError("could not sync", path, error);
    }
    return Status::Ok();
}

} // namespace

Status FileSteps::CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                                  std::filesystem::path& created)
{
    // mkostemp needs six trailing X characters and replaces them in place, hence the writable,
    // null-terminated copy. The stem "save" gives ".save.tmp" plus six characters.
    std::string pattern = (folder / ("." + std::string(stem) + ".tmp")).string() + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return SystemError("could not create a temporary file in", folder, errno);
    }
    created = std::filesystem::path(name.data());
    return Status::Ok();
}

Status FileSteps::Write(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return Status::Error("could not write: " + std::error_code(errno, std::generic_category()).message());
        }
        // After 4 of 10 bytes are written, the next round continues with the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::Ok();
}

Status FileSteps::Sync(int fd)
{
    if (::fsync(fd) != 0) {
        return Status::Error("could not sync: " + std::error_code(errno, std::generic_category()).message());
    }
    return Status::Ok();
}

Status FileSteps::Close(int fd)
{
    if (::close(fd) != 0) {
        return Status::Error("could not close: " + std::error_code(errno, std::generic_category()).message());
    }
    return Status::Ok();
}

Status FileSteps::Link(const std::filesystem::path& existing, const std::filesystem::path& link)
{
    if (::link(existing.c_str(), link.c_str()) == 0) {
        return Status::Ok();
    }
    if (!HardLinksUnsupported(errno)) {
        return SystemError("could not link " + existing.string() + " to", link, errno);
    }
    std::error_code error;
    // Without an overwrite option this fails when the link name exists, just as a hard link would.
    std::filesystem::copy_file(existing, link, error);
    if (error) {
        return Status::Error("could not copy " + existing.string() + " to " + link.string() + ": " + error.message());
    }
    // A copy is new data, so it must reach the disk before KeepBackup renames it over the older
    // backup.
    return SyncPath(link, O_RDONLY);
}

Status FileSteps::KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup)
{
    // A fresh temporary name, freed again for the link.
    int fd = -1;
    std::filesystem::path staging;
    // Staging in the backup's own folder keeps the later rename within one file system.
    if (Status created = CreateTemporary(backup.parent_path(), backup.filename().string(), fd, staging); !created) {
        return created;
    }
    (void)Close(fd);
    // Link needs an unused name, so the empty file that reserved it goes first.
    Remove(staging);
    if (Status linked = Link(target, staging); !linked) {
        Remove(staging);
        return linked;
    }
    const Status renamed = Rename(staging, backup);
    // Where the old backup already was a name of the target, the rename leaves both names; the staging one goes.
    Remove(staging);
    return renamed;
}

Status FileSteps::Rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return SystemError("could not rename " + from.string() + " to", to, errno);
    }
    return Status::Ok();
}

// A rename is a change to the folder, so the folder itself must be synced for the new name to
// survive a power loss. O_DIRECTORY makes the open fail on anything else.
Status FileSteps::SyncFolder(const std::filesystem::path& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY); }

// The result is ignored, so removing a name that is already gone does no harm; KeepBackup relies
// on this after its rename.
void FileSteps::Remove(const std::filesystem::path& path) { ::unlink(path.c_str()); }

FileSteps& FileSteps::System()
{
    static FileSteps steps;
    return steps;
}

} // namespace facility
