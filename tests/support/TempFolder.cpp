/*
 * Creates a uniquely named temporary folder, writes test files below it and deletes it on
 * destruction.
 */
#include "tests/support/TempFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace facility::test {

TempFolder::TempFolder()
{
    // mkdtemp replaces the X characters in place, so the text must be writable and afterwards
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "facility-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root = pattern;
}

TempFolder::~TempFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path TempFolder::Write(std::string_view relativePath, std::string_view text) const
{
    const std::filesystem::path file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}

} // namespace facility::test
