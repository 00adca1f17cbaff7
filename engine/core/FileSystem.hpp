#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// The persistent data folder on desktop: the XDG data home (when set to an absolute path), else
// ~/.local/share, plus "facility". An override (from --data-dir) wins when it is not empty. The folder is not
// created here; callers create the folders they write into with CreateFolders.
Result<std::filesystem::path> PersistentDataFolder(const std::filesystem::path& overrideFolder = {});
// The same choice from given environment values (empty when unset), for tests.
Result<std::filesystem::path> PersistentDataFolder(const std::filesystem::path& overrideFolder,
                                                   std::string_view xdgDataHome, std::string_view home);

// Creates the folder and any missing parents; succeeds when it already exists.
Status CreateFolders(const std::filesystem::path& folder);

enum class ListKind { Files, Folders, All };

struct ListOptions {
    ListKind kind = ListKind::All;
    // When not empty, only entries whose last extension is exactly this (".sav", letter case counts).
    std::string extension;
};

// The names of the entries directly in the folder, sorted byte-wise by name, so that everything built from a
// listing is the same on every device.
Result<std::vector<std::string>> ListFolder(const std::filesystem::path& folder, const ListOptions& options = {});

// Whole-file reads, refused with a clear error when the file is larger than maxBytes.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);
Result<std::string> ReadFileText(const std::filesystem::path& path, std::size_t maxBytes);
// The file's lines, split on "\n" with a trailing "\r" removed from each; a final line without a newline
// counts, an empty file has no lines.
Result<std::vector<std::string>> ReadFileLines(const std::filesystem::path& path, std::size_t maxBytes);
std::vector<std::string> SplitLines(std::string_view text);

// The longest name CheckFileName accepts, in bytes.
inline constexpr std::size_t MaxFileNameBytes = 128;

// Checks a name that came from a player or from outside (a save, template or pack name) before it becomes
// part of a path: 1 to MaxFileNameBytes bytes; no "/" or "\", no control characters and none of : * ? " < > |
// (refused by other devices' file systems); no leading "." (hidden, and "." or "..") and no blank at either end.
Status CheckFileName(std::string_view name);

} // namespace facility
