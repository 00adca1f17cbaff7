#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/archive/Archive.hpp"

namespace facility {

// Writes a packed asset file (a zip file) of the given entries, compressed, in the given order: the tools that
// make content packs use it; the game itself only reads archives. The file is written beside the target and
// renamed over it once complete. Entry paths must be safe (IsSafeEntryPath).
class ZipWriter {
public:
    static Status Write(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries);
};

} // namespace facility
