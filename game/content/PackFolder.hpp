#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace facility {

// The files of one content pack's folder on the device. A pack is outside content, so nothing read from it may
// leave its folder: links are never followed, and every file is checked to lie inside the folder before it is
// read. Listings are sorted by name, so a pack loads the same way on every device.
class PackFolder {
public:
    static constexpr std::size_t MaxPictures = 4096;
    static constexpr int MaxDepth = 16;

    explicit PackFolder(std::filesystem::path folder);

    [[nodiscard]] const std::filesystem::path& path() const { return root; }

    // The first folder directly inside whose name, in lower case, is one of `names` (given in lower case).
    [[nodiscard]] std::optional<std::filesystem::path>
    FirstSubfolder(std::initializer_list<std::string_view> names) const;
    // Every ".png" and ".jpg" file (letter case counts) in `folder` and below, folder by folder in name order.
    [[nodiscard]] std::vector<std::filesystem::path> PicturesBelow(const std::filesystem::path& folder) const;
    // A regular file that lies inside the pack's folder, reached without a link.
    [[nodiscard]] bool HoldsFile(const std::filesystem::path& file) const;

private:
    void Collect(const std::filesystem::path& folder, int depth, std::vector<std::filesystem::path>& found) const;

    std::filesystem::path root;
};

} // namespace facility
