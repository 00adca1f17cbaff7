/*
 * Turns save and template names into file paths under the data folder. TypedSaveName repairs what
 * a player typed and has a name for every input, while SaveGamePath and TemplatePath hand back the
 * error when CheckFileName refuses a name.
 */
#include "game/gameflow/SaveFileNames.hpp"

#include "engine/core/FileSystem.hpp"

namespace facility {

namespace {

Result<std::filesystem::path> PathIn(const std::filesystem::path& dataFolder, std::string_view folder,
                                     std::string_view name, std::string_view extension)
{
    const Status checked = CheckFileName(name);
    if (!checked) {
        return checked;
    }
    return dataFolder / folder / WithExtension(name, extension);
}

constexpr std::string_view UnnamedSave = "unnamed";
constexpr std::string_view NoBreakSpace = "\xC2\xA0";
constexpr std::string_view RefusedCharacters = "/\\:*?\"<>| \t\r\n";

} // namespace

std::string TypedSaveName(std::string_view typed)
{
    std::string name;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed.substr(i).starts_with(NoBreakSpace)) {
            // The no-break space takes two bytes: this skips the first and the loop's own step the
            // second.
            ++i;
            continue;
        }
        // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and fall under the
        // control character test.
        const auto c = static_cast<unsigned char>(typed[i]);
        if (c < 0x20 || c == 0x7F || RefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos) {
            continue;
        }
        // Only dots before the first kept character go: " ..a.b" becomes "a.b".
        if (name.empty() && c == '.') {
            continue;
        }
        name += static_cast<char>(c);
    }
    if (name.size() > MaxFileNameBytes) {
        // name[cut] is the first byte to be dropped, and it exists because the name is longer than
        // the limit.
        std::size_t cut = MaxFileNameBytes;
        // Never cut inside a character: back up over UTF-8 continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        name.resize(cut);
    }
    return name.empty() ? std::string(UnnamedSave) : name;
}

std::string WithExtension(std::string_view name, std::string_view extension)
{
    if (name.ends_with(extension)) {
        return std::string(name);
    }
    return std::string(name) + std::string(extension);
}

Result<std::filesystem::path> SaveGamePath(const std::filesystem::path& dataFolder, std::string_view name)
{
    return PathIn(dataFolder, SaveGameFolder, name, SaveGameExtension);
}

Result<std::filesystem::path> TemplatePath(const std::filesystem::path& dataFolder, std::string_view name)
{
    return PathIn(dataFolder, TemplateFolder, name, TemplateExtension);
}

} // namespace facility
