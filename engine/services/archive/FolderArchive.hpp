#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/archive/Archive.hpp"

namespace facility {

// The plain-folder twin of a packed archive: the files below a folder, by path relative to it. Links are
// not followed, so nothing outside the folder is reached.
class FolderArchive : public Archive {
public:
    static Result<std::shared_ptr<Archive>> Open(const std::filesystem::path& folder);

    [[nodiscard]] const std::vector<std::string>& Entries() const override { return entries; }
    [[nodiscard]] Result<std::vector<std::uint8_t>> Read(std::string_view path, std::size_t maxBytes) const override;

private:
    FolderArchive(std::filesystem::path root, std::vector<std::string> entries);

    std::filesystem::path root;
    std::vector<std::string> entries;
};

} // namespace facility
