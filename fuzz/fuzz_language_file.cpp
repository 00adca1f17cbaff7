// Reads the input as a language file. Whatever is accepted must follow the line rules: keys and texts are
// trimmed single lines, a text holds no "=", and a key the file lacks reads as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/content/LanguageFile.hpp"

namespace {

bool Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto language = facility::LanguageFile::Parse(text, "fuzz.txt");
    if (!language) {
        return 0;
    }
    for (const std::string& key : language->Keys()) {
        const std::string value = language->Text(key);
        const bool oneLine = key.find('\n') == std::string::npos && value.find('\n') == std::string::npos;
        if (!oneLine || key.find('=') != std::string::npos || value.find('=') != std::string::npos || !Trimmed(key) ||
            !Trimmed(value)) {
            __builtin_trap();
        }
    }
    const std::string absent = "\x01 not a key";
    if (!language->Has(absent) && language->Text(absent) != absent) {
        __builtin_trap();
    }
    return 0;
}
