#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "engine/services/archive/Archive.hpp"

namespace facility {

using ArchiveOpener = std::function<Result<std::shared_ptr<Archive>>(const std::filesystem::path&)>;

// The archives open in a run. Opening one that is already open hands back the same archive; closing it
// leaves whatever was read from it intact.
class ArchiveLibrary {
public:
    explicit ArchiveLibrary(ArchiveOpener opener);

    Result<std::shared_ptr<Archive>> Open(const std::filesystem::path& path);
    void Close(const std::filesystem::path& path);
    [[nodiscard]] bool IsOpen(const std::filesystem::path& path) const;

private:
    ArchiveOpener opener;
    std::map<std::filesystem::path, std::shared_ptr<Archive>> open;
};

} // namespace facility
