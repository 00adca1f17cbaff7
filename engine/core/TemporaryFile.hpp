#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// New contents of a file, written under a hidden temporary name beside it (".<name>.tmpXXXXXX") and put in its
// place in one step once they are complete and synced. Opening one first removes the stale temporary files of
// that pattern which interrupted writes left in the folder, except those this process is writing now. Until it
// is committed, destroying it removes the temporary file, so a failed write leaves nothing behind.
class TemporaryFile {
public:
    TemporaryFile(std::filesystem::path target, FileSteps& steps);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    Status Open();
    // Writes every byte at the end of what was written so far.
    Status Write(std::string_view bytes);
    // Syncs and closes the file, keeps the target's current contents as `backup` when asked and the target
    // exists, renames the file over the target and syncs the folder. Only a failed folder sync leaves the new
    // contents in place; it is still reported.
    Status Commit(const std::filesystem::path& backup = {});

    // Whether a file name has the pattern of the temporary files this class writes.
    static bool IsTemporaryName(std::string_view name);

private:
    void Discard();

    std::filesystem::path target;
    std::filesystem::path folder;
    FileSteps& steps;
    std::filesystem::path temporary;
    int fd = -1;
};

} // namespace facility
