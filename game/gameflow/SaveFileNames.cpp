#include "game/gameflow/SaveFileNames.hpp"

#include <algorithm>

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

Status CheckFileName(std::string_view name)
{
    if (name.empty()) {
        return Status::Error("the name is empty");
    }
    if (name.find_first_of("/\\") != std::string_view::npos) {
        return Status::Error("the name '" + std::string(name) + "' holds a path separator");
    }
    if (name.find("..") != std::string_view::npos) {
        return Status::Error("the name '" + std::string(name) + "' holds \"..\"");
    }
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control) {
        return Status::Error("the name holds a control character");
    }
    return Status::Ok();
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
