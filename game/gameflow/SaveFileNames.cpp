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

} // namespace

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
