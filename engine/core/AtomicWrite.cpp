/*
 * Both public saves go through Replace, which checks the folder, then opens, writes and commits a
 * TemporaryFile; they differ only in whether a backup path is passed to the commit. A failure at
 * any step skips the later ones and is returned with the target's path added.
 */
#include "engine/core/AtomicWrite.hpp"

#include <system_error>

#include "engine/core/TemporaryFile.hpp"

namespace facility {

namespace {

Status Failed(const std::filesystem::path& path, const Status& cause)
{
    return Status::Error("could not save " + path.string() + ": " + cause.message());
}

Status Replace(const std::filesystem::path& path, std::string_view bytes, FileSteps& steps, bool keepBackup)
{
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent, which stands for the current folder.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return Failed(path, Status::Error("the folder " + folder.string() + " does not exist"));
    }
    // It shares the target's folder because a rename cannot cross file systems.
    TemporaryFile file(folder / path.filename(), steps);
    Status status = file.Open();
    if (status) {
        status = file.Write(bytes);
    }
    if (status) {
        status = file.Commit(keepBackup ? BackupPath(path) : std::filesystem::path());
    }
    return status ? status : Failed(path, status);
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
    // Appends to the whole name, extension included: "slot.dat" becomes "slot.dat.bak".
    backup += ".bak";
    return backup;
}

} // namespace facility
