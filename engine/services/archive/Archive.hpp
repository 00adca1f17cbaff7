#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

struct ArchiveEntry {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// A read-only set of files by relative path: a packed asset file, or a plain folder standing in for one.
// Entries with unsafe names are left out when it is opened, so every listed path is safe to use.
class Archive {
public:
    virtual ~Archive() = default;

    // Files only, sorted by path, with '/' between folders.
    [[nodiscard]] virtual const std::vector<std::string>& Entries() const = 0;
    // The whole entry, or an error when it is missing, unreadable or larger than maxBytes.
    [[nodiscard]] virtual Result<std::vector<std::uint8_t>> Read(std::string_view path, std::size_t maxBytes) const = 0;

    [[nodiscard]] bool Contains(std::string_view path) const;
    // Every entry whose extension is one of these (".png", ".ogg"; compared ignoring case), in path order.
    [[nodiscard]] std::vector<std::string> EntriesOfKind(std::initializer_list<std::string_view> extensions) const;
    // Reads every entry of a kind; an entry that cannot be read is logged and left out.
    [[nodiscard]] std::vector<ArchiveEntry> ReadAllOfKind(std::initializer_list<std::string_view> extensions,
                                                          std::size_t maxBytesEach) const;
};

// A relative path with no "..", no leading "/", no backslash and no NUL: it cannot leave the archive's
// root when it becomes a file path.
bool IsSafeEntryPath(std::string_view path);

} // namespace facility
