/*
 * Locates the built-in content from the running program's own folder, testing a short list of
 * candidate folders on disk.
 */
#include "engine/core/ContentLocation.hpp"

#include <system_error>

namespace facility {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& programFolder)
{
    // The ".." is folded by text alone, without touching the disk: "/usr/bin" gives
    // "/usr/share/facility/data".
    return {programFolder / "data", (programFolder / ".." / "share" / "facility" / "data").lexically_normal()};
}

std::filesystem::path FindContentFolder(const std::filesystem::path& programFolder)
{
    const std::vector<std::filesystem::path> candidates = ContentFolderCandidates(programFolder);
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // A failed check counts as no match, so the search goes on to the next candidate.
        if (std::filesystem::is_directory(candidate / "scenes", error)) {
            return candidate;
        }
    }
    return candidates.front();
}

} // namespace facility
