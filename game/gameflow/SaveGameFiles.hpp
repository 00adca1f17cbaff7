#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Result.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// The language keys of the menu's two refusals of a saved game.
inline constexpr std::string_view SaveVersionErrorKey = "mm.saveVerError";
inline constexpr std::string_view SaveBrokenErrorKey = "mm.saveBrokenError";

// Writes the record to "<data folder>/saves/<name>.sav" (or "<data folder>/templates/<name>.MT"), creating the
// folder when missing. The name is checked before it becomes a path. The file is replaced atomically and the
// previous one is kept as "<file>.bak", so a failed or interrupted save never costs the player the old one;
// every failure is reported.
Status WriteSaveGame(const std::filesystem::path& dataFolder, std::string_view name, const LevelSaveable& record,
                     FileSteps& steps = FileSteps::System());
Status WriteTemplate(const std::filesystem::path& dataFolder, std::string_view name, const LevelSaveable& record,
                     FileSteps& steps = FileSteps::System());

// Reads one saved game or template whatever its version; an error when the file is missing or unreadable.
Result<LevelSaveable> ReadSaveGame(const std::filesystem::path& dataFolder, std::string_view name);
Result<LevelSaveable> ReadTemplate(const std::filesystem::path& dataFolder, std::string_view name);
Result<LevelSaveable> ReadLevelFile(const std::filesystem::path& file);

// What the menu's list learns from one saved-game file: it is loadable only when it reads as a record of the
// current version.
struct SaveGameCheck {
    std::optional<LevelSaveable> record; // the file's record when it could be read, whatever its version
    std::string_view refusalKey;         // empty when loadable, else SaveVersionErrorKey or SaveBrokenErrorKey
    std::string problem;                 // why it was refused, for the log

    [[nodiscard]] bool loadable() const { return refusalKey.empty(); }
};
SaveGameCheck CheckSaveGame(const std::filesystem::path& file);

} // namespace facility
