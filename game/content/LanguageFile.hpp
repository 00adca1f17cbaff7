#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// The texts of one language, read from a language file: UTF-8 lines of key "=" text.
//   - A line without "=" is ignored. Otherwise the line is cut at every "=": the key is the first piece and
//     the text the second, each without white space at either end (so Windows line ends do no harm); pieces
//     after a second "=" are dropped, so a text never holds "=".
//   - Keys compare exactly: letter case counts. A line starting with "=" gives the empty key.
//   - A key that appears again keeps its first text; the repeat is logged and reading goes on.
//   - A UTF-8 byte-order mark at the start of the file is not part of the first key.
// The file is refused, with its name and the line, when it is too large, holds a line that is too long or
// holds bytes that are not UTF-8.
class LanguageFile {
public:
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    static constexpr std::size_t MaxLineBytes = 4096;

    LanguageFile() = default;

    static Result<LanguageFile> Parse(std::string_view text, std::string_view fileName);
    static Result<LanguageFile> Load(const std::filesystem::path& file);

    [[nodiscard]] bool Has(std::string_view key) const;
    // The text of the key. A key the file does not hold gives the key itself, so the player sees what is
    // missing; each such key is logged once.
    [[nodiscard]] std::string Text(std::string_view key);
    // The keys in the order the file first gives them.
    [[nodiscard]] const std::vector<std::string>& Keys() const { return keys; }

private:
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> reportedMissing;
};

} // namespace facility
