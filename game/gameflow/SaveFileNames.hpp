#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

inline constexpr std::string_view SaveGameExtension = ".sav";
inline constexpr std::string_view TemplateExtension = ".MT";
inline constexpr std::string_view SaveGameFolder = "saves";
inline constexpr std::string_view TemplateFolder = "templates";

// `name` unchanged when it already ends in `extension` (compared exactly: "x.mt" gains ".MT"), else with it
// appended.
std::string WithExtension(std::string_view name, std::string_view extension);

// "<data folder>/saves/<name>.sav" and "<data folder>/templates/<name>.MT". Save and template names are typed by
// the player or arrive from outside, so they pass CheckFileName (engine/core/FileSystem.hpp) first.
Result<std::filesystem::path> SaveGamePath(const std::filesystem::path& dataFolder, std::string_view name);
Result<std::filesystem::path> TemplatePath(const std::filesystem::path& dataFolder, std::string_view name);

} // namespace facility
