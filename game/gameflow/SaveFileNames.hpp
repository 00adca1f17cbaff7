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
// A save name typed by the player, made fit to be a file name: blanks (space, tab, CR, LF, no-break space) and the
// characters no file name may hold are dropped, as are leading dots, and the rest is cut to the longest name
// allowed; "unnamed" when nothing is left.
std::string TypedSaveName(std::string_view typed);

Result<std::filesystem::path> SaveGamePath(const std::filesystem::path& dataFolder, std::string_view name);
Result<std::filesystem::path> TemplatePath(const std::filesystem::path& dataFolder, std::string_view name);

} // namespace facility
