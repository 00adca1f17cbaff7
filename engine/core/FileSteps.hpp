#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// The operating-system steps of a durable file replacement. The default implementation does them for real;
// tests derive from it and make any one step fail, to show that a torn write never replaces a good file.
class FileSteps {
public:
    virtual ~FileSteps() = default;

    // Creates a new, empty file with a unique name in the folder; the name starts with "." + stem.
    virtual Status CreateTemporary(const std::filesystem::path& folder, std::string_view stem, int& fd,
                                   std::filesystem::path& created);
    // Writes every byte, retrying short writes.
    virtual Status Write(int fd, std::string_view bytes);
    virtual Status Sync(int fd);
    virtual Status Close(int fd);
    // Makes `link`, which must not exist, a second name for `existing` (a synced copy where the file system has
    // no hard links).
    virtual Status Link(const std::filesystem::path& existing, const std::filesystem::path& link);
    // Makes `backup` a second name for the current contents of `target`, replacing any older backup in one
    // step: the new backup is linked under a temporary name and renamed over the old one, so a backup exists at
    // every instant.
    virtual Status KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup);
    virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual Status SyncFolder(const std::filesystem::path& folder);
    virtual void Remove(const std::filesystem::path& path);

    // The real steps, shared by every caller that does not bring its own.
    static FileSteps& System();
};

} // namespace facility
