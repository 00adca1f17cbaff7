#pragma once

#include <filesystem>
#include <string_view>

namespace facility::test {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return root; }
    // Writes `text` to a file below the folder, making the folders on the way; returns its full path.
    std::filesystem::path Write(std::string_view relativePath, std::string_view text) const;

private:
    std::filesystem::path root;
};

} // namespace facility::test
