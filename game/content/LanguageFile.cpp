/*
 * Turns the text of a language file into a key table and answers look-ups in it. Loading reads the
 * file under the size cap and passes it to parsing, which checks each line before searching it for
 * a key and stops at the first bad one. The table and the key list grow together, so an accepted
 * key stands once in both.
 */
#include "game/content/LanguageFile.hpp"

#include <utility>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        // These bounds apply to the second byte of a character only; later bytes may be anything
        // from 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 followed by less than A0 would be overlong, and ED followed by more than 9F would
            // be a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
            // pass U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Must come before the loop below, which reads up to `length` bytes from `i`.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned char from = k == 1 ? low : 0x80;
            const unsigned char to = k == 1 ? high : 0xBF;
            if (next < from || next > to) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

Result<LanguageFile> LanguageFile::Parse(std::string_view text, std::string_view fileName)
{
    const std::string file(fileName);
    if (text.size() > MaxFileBytes) {
        return Status::Error(file + ": larger than " + std::to_string(MaxFileBytes) + " bytes");
    }
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
    }
    LanguageFile language;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a line end; then the rest is taken whole and the loop finishes.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string where = file + ": line " + std::to_string(lineNumber) + ": ";
        if (line.size() > MaxLineBytes) {
            return Status::Error(where + "longer than " + std::to_string(MaxLineBytes) + " bytes");
        }
        // Lines without "=" are checked too, so a bad byte in an ignored line still refuses the
        // file.
        if (!IsUtf8(line)) {
            return Status::Error(where + "not UTF-8 text");
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view rest = line.substr(equals + 1);
        // "a = b = c" gives the key "a" and the text "b". Without a second "=" the search gives
        // npos and the whole rest is kept.
        const std::string_view value = Trim(rest.substr(0, rest.find('=')));
        if (language.Has(key)) {
            Log::Warning("Duplicate key: " + std::string(key));
            continue;
        }
        language.texts.emplace(std::string(key), std::string(value));
        language.keys.emplace_back(key);
    }
    return language;
}

Result<LanguageFile> LanguageFile::Load(const std::filesystem::path& file)
{
    Result<std::string> text = ReadFileText(file, MaxFileBytes);
    if (!text) {
        return text.status();
    }
    return Parse(*text, file.string());
}

bool LanguageFile::Has(std::string_view key) const { return texts.find(key) != texts.end(); }

std::string LanguageFile::Text(std::string_view key)
{
    if (const auto found = texts.find(key); found != texts.end()) {
        return found->second;
    }
    // The insertion succeeds only for a key not yet in the set, which limits the log to one
    // warning per key.
    if (reportedMissing.insert(std::string(key)).second) {
        Log::Warning("Missing language key: " + std::string(key));
    }
    return std::string(key);
}

} // namespace facility
