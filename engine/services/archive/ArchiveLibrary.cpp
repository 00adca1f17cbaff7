/*
 * Opens archives through the given opener and keeps each one under a normalized path, so that
 * opening, closing and asking agree on the key however the path is spelled.
 */
#include "engine/services/archive/ArchiveLibrary.hpp"

#include "engine/core/Log.hpp"

namespace facility {
namespace {

// "packs/Sfx.zip", "packs/./Sfx.zip" and a folder with or without its trailing '/' name one archive.
std::filesystem::path Key(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    // A normalized "packs/Sfx/" keeps its slash and has no filename, so its parent "packs/Sfx"
    // becomes the key. A bare root has no relative path and stays as it is.
    if (normal.has_relative_path() && !normal.has_filename()) {
        normal = normal.parent_path();
    }
    return normal;
}

} // namespace

ArchiveLibrary::ArchiveLibrary(ArchiveOpener archiveOpener) : opener(std::move(archiveOpener)) {}

Result<std::shared_ptr<Archive>> ArchiveLibrary::Open(const std::filesystem::path& path)
{
    const std::filesystem::path key = Key(path);
    if (const auto found = open.find(key); found != open.end()) {
        return found->second;
    }
    Result<std::shared_ptr<Archive>> archive = opener(key);
    // A failure is not remembered, so the next Open of the same path tries again.
    if (!archive) {
        Log::Warning("Could not open the archive '" + key.string() + "': " + archive.error());
        return archive;
    }
    open[key] = *archive;
    return archive;
}

// Drops only the library's share; a caller still holding the pointer keeps the archive alive.
void ArchiveLibrary::Close(const std::filesystem::path& path) { open.erase(Key(path)); }

bool ArchiveLibrary::IsOpen(const std::filesystem::path& path) const { return open.contains(Key(path)); }

} // namespace facility
