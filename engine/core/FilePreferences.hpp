#pragma once

#include <filesystem>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Preferences.hpp"

namespace facility {

// Stored preferences kept in one file (see PreferencesFormat.hpp), replaced atomically on every write. A
// file that cannot be read is moved aside to "<name>.corrupt" (".corrupt.2", ".3" ... when earlier copies are
// kept) with a warning, and the store starts empty.
class FilePreferences : public Preferences {
public:
    static constexpr const char* FileName = "preferences.json";

    explicit FilePreferences(std::filesystem::path file, FileSteps& steps = FileSteps::System());

    [[nodiscard]] const std::filesystem::path& path() const { return file; }

protected:
    Status Write(const PreferenceEntries& entries) override;

private:
    std::filesystem::path file;
    FileSteps& steps;
};

} // namespace facility
