/*
 * Loads stored preferences once, at construction, and writes the whole set back through an atomic
 * replacement. A file that does not exist gives an empty set without a warning, while one that
 * fails to read or parse goes through the move aside.
 */
#include "engine/core/FilePreferences.hpp"

#include <system_error>

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

// "<name>.corrupt", or "<name>.corrupt.2", ".3" ... when earlier copies are kept already: each is evidence of
// what went wrong.
std::filesystem::path CorruptCopyPath(const std::filesystem::path& file)
{
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::error_code error;
    // The plain ".corrupt" name is tried first, so the numbering starts at 2 for the second copy.
    for (int copy = 2; std::filesystem::exists(aside, error); ++copy) {
        aside = file;
        aside += ".corrupt." + std::to_string(copy);
    }
    return aside;
}

PreferenceEntries Load(const std::filesystem::path& file, FileSteps& steps)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return {};
    }
    // Reading and parsing share one Result, so a failure of either takes the same path below.
    Result<PreferenceEntries> entries = [&]() -> Result<PreferenceEntries> {
        Result<std::string> text = ReadFileText(file, PreferencesFileMaxBytes);
        if (!text) {
            return text.status();
        }
        return ParsePreferences(*text);
    }();
    if (entries) {
        return std::move(*entries);
    }
    const std::filesystem::path aside = CorruptCopyPath(file);
    const Status moved = steps.Rename(file, aside);
    Log::Warning("Stored preferences in " + file.string() + " are unreadable (" + entries.error() + "); " +
                 (moved ? "kept as " + aside.string() : "could not move them aside: " + moved.message()) +
                 "; starting with none");
    return {};
}

} // namespace

// The base class is built before the members, so Load has to use the parameters: file and steps do
// not exist yet, and path may be moved from only afterwards.
FilePreferences::FilePreferences(std::filesystem::path path, FileSteps& fileSteps)
    : Preferences(Load(path, fileSteps)), file(std::move(path)), steps(fileSteps)
{}

Status FilePreferences::Write(const PreferenceEntries& entries)
{
    // A bare file name has an empty parent path and needs no folder made.
    if (!file.parent_path().empty()) {
        if (Status folder = CreateFolders(file.parent_path()); !folder) {
            return folder;
        }
    }
    return WriteFileAtomic(file, FormatPreferences(entries), steps);
}

} // namespace facility
