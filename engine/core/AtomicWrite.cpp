#include "engine/core/AtomicWrite.hpp"

#include <system_error>

namespace facility {

namespace {

Status Failed(const std::filesystem::path& path, const Status& cause)
{
    return Status::Error("could not save " + path.string() + ": " + cause.message());
}

// Writes the temporary file and syncs it; on failure nothing is left behind.
Status WriteTemporary(const std::filesystem::path& path, std::string_view bytes, FileSteps& steps,
                      std::filesystem::path& temporary)
{
    int fd = -1;
    if (Status created = steps.CreateTemporary(path.parent_path(), path.filename().string(), fd, temporary); !created) {
        return created;
    }
    Status status = steps.Write(fd, bytes);
    if (status) {
        status = steps.Sync(fd);
    }
    // Close even after a failed write, so the descriptor never leaks; a failed close is a failed write.
    const Status closed = steps.Close(fd);
    if (status && !closed) {
        status = closed;
    }
    if (!status) {
        steps.Remove(temporary);
    }
    return status;
}

Status Replace(const std::filesystem::path& path, std::string_view bytes, FileSteps& steps, bool keepBackup)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return Failed(path, Status::Error("the folder " + folder.string() + " does not exist"));
    }
    std::filesystem::path temporary;
    if (Status written = WriteTemporary(folder / path.filename(), bytes, steps, temporary); !written) {
        return Failed(path, written);
    }
    if (keepBackup && std::filesystem::exists(path, error)) {
        if (Status kept = steps.KeepBackup(path, BackupPath(path)); !kept) {
            steps.Remove(temporary);
            return Failed(path, kept);
        }
    }
    if (Status renamed = steps.Rename(temporary, path); !renamed) {
        steps.Remove(temporary);
        return Failed(path, renamed);
    }
    if (Status synced = steps.SyncFolder(folder); !synced) {
        return Failed(path, synced);
    }
    return Status::Ok();
}

} // namespace

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileSteps& steps)
{
    return Replace(path, bytes, steps, false);
}

Status WriteFileAtomicWithBackup(const std::filesystem::path& path, std::string_view bytes, FileSteps& steps)
{
    return Replace(path, bytes, steps, true);
}

std::filesystem::path BackupPath(const std::filesystem::path& path)
{
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

} // namespace facility
