/*
 * Moves level records between memory and disk, for saved games and templates alike. The public
 * functions differ only in which path builder they call; the shared helpers then encode and write,
 * or read and decode. Each stage returns its error at once, so later stages run only on good data.
 * CheckSaveGame adds the version test, which the plain readers leave out.
 */
#include "game/gameflow/SaveGameFiles.hpp"

#include <cstdint>
#include <vector>

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameCodec.hpp"

namespace facility {

namespace {

// The record is encoded before the disk is touched, so a bad name or a failed encoding creates no
// folder and replaces no file.
Status WriteLevelFile(const Result<std::filesystem::path>& file, const LevelSaveable& record, FileSteps& steps)
{
    if (!file) {
        return file.status();
    }
    const Result<std::vector<std::uint8_t>> bytes = WriteLevelSaveable(record);
    if (!bytes) {
        return bytes.status();
    }
    if (Status folder = CreateFolders(file->parent_path()); !folder) {
        return folder;
    }
    // This view borrows the memory of `bytes`, which must live until the write returns. The
    // explicit length keeps zero bytes in the binary data from ending it early.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return WriteFileAtomicWithBackup(*file, text, steps);
}

// Takes the path builder's result as it is, so a refused name comes back as the read error.
Result<LevelSaveable> ReadLevelFileAt(const Result<std::filesystem::path>& file)
{
    if (!file) {
        return file.status();
    }
    return ReadLevelFile(*file);
}

} // namespace

Status WriteSaveGame(const std::filesystem::path& dataFolder, std::string_view name, const LevelSaveable& record,
                     FileSteps& steps)
{
    return WriteLevelFile(SaveGamePath(dataFolder, name), record, steps);
}

Status WriteTemplate(const std::filesystem::path& dataFolder, std::string_view name, const LevelSaveable& record,
                     FileSteps& steps)
{
    return WriteLevelFile(TemplatePath(dataFolder, name), record, steps);
}

Result<LevelSaveable> ReadSaveGame(const std::filesystem::path& dataFolder, std::string_view name)
{
    return ReadLevelFileAt(SaveGamePath(dataFolder, name));
}

Result<LevelSaveable> ReadTemplate(const std::filesystem::path& dataFolder, std::string_view name)
{
    return ReadLevelFileAt(TemplatePath(dataFolder, name));
}

Result<LevelSaveable> ReadLevelFile(const std::filesystem::path& file)
{
    // The size limit is the default one that ReadLevelSaveable also applies when called without
    // limits.
    const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, nrbf::Limits{}.maxBytes);
    if (!bytes) {
        return bytes.status();
    }
    Result<LevelSaveable> record = ReadLevelSaveable(*bytes);
    if (!record) {
        // Decoding sees only bytes, so the file name is put in front of its message here.
        return Result<LevelSaveable>::Error(file.filename().string() + ": " + record.error());
    }
    return record;
}

SaveGameCheck CheckSaveGame(const std::filesystem::path& file)
{
    Result<LevelSaveable> record = ReadLevelFile(file);
    if (!record) {
        return {std::nullopt, SaveBrokenErrorKey, record.error()};
    }
    const std::int32_t version = record->SaveVersion;
    // The check starts out loadable, with an empty refusal key. A record of version 7 stays in
    // `record` but gets the version key and a problem ending in "version 7, not 8".
    SaveGameCheck check{std::move(*record), {}, {}};
    if (version != CurrentSaveVersion) {
        check.refusalKey = SaveVersionErrorKey;
        check.problem = file.filename().string() + ": version " + std::to_string(version) + ", not " +
                        std::to_string(CurrentSaveVersion);
    }
    return check;
}

} // namespace facility
