/*
 * Implements what works the same for every kind of archive, using only the virtual Entries and
 * Read, plus the check on entry paths. EntriesOfKind filters the sorted list by file ending, and
 * ReadAllOfKind reads what passes that filter, one entry at a time.
 */
#include "engine/services/archive/Archive.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"

namespace facility {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (suffix.size() > text.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        // tolower is undefined for negative values other than EOF, and char may be signed, hence
        // the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool Archive::Contains(std::string_view path) const
{
    const std::vector<std::string>& entries = Entries();
    // Needs the entries in std::string's own order; in a list sorted otherwise, entries that exist
    // could be missed.
    return std::binary_search(entries.begin(), entries.end(), path);
}

std::vector<std::string> Archive::EntriesOfKind(std::initializer_list<std::string_view> extensions) const
{
    std::vector<std::string> found;
    for (const std::string& entry : Entries()) {
        const bool matches = std::any_of(extensions.begin(), extensions.end(), [&entry](std::string_view extension) {
            return EndsWithIgnoringCase(entry, extension);
        });
        if (matches) {
            found.push_back(entry);
        }
    }
    return found;
}

std::vector<ArchiveEntry> Archive::ReadAllOfKind(std::initializer_list<std::string_view> extensions,
                                                 std::size_t maxBytesEach) const
{
    std::vector<ArchiveEntry> read;
    // EntriesOfKind returns copies, so moving each path out below leaves the archive's own list
    // intact.
    for (std::string& path : EntriesOfKind(extensions)) {
        Result<std::vector<std::uint8_t>> bytes = Read(path, maxBytesEach);
        if (!bytes) {
            Log::Warning("Could not read '" + EscapeForLog(path) + "': " + bytes.error());
            continue;
        }
        read.push_back({std::move(path), std::move(bytes).value()});
    }
    return read;
}

bool IsSafeEntryPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Compares whole parts between slashes, so "a/../b" is refused while "a..b/c" passes. For the
    // last part find gives npos, which min turns into the path's size; start then becomes size + 1
    // and ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace facility
