/*
 * Serves the files of a plain folder as archive entries. Open walks the tree once and keeps the
 * sorted relative paths; Read accepts only paths on that list and loads the bytes from disk at
 * each call. A file added later is therefore not found until the folder is opened again, while a
 * changed one is read with its new content.
 */
#include "engine/services/archive/FolderArchive.hpp"

#include <algorithm>
#include <fstream>

namespace facility {

FolderArchive::FolderArchive(std::filesystem::path folder, std::vector<std::string> files)
    : root(std::move(folder)), entries(std::move(files))
{}

Result<std::shared_ptr<Archive>> FolderArchive::Open(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return Result<std::shared_ptr<Archive>>::Error("'" + folder.string() + "' is not a folder");
    }
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // is_regular_file follows links, so a link to a file would pass it without the second
        // test. Linked folders are not entered, as the iterator does not follow them by default.
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            std::string path = it->path().lexically_relative(folder).generic_string();
            if (IsSafeEntryPath(path)) {
                files.push_back(std::move(path));
            }
        }
    }
    // A walk that broke off fails as a whole instead of giving a partial list.
    if (error) {
        return Result<std::shared_ptr<Archive>>::Error("could not list '" + folder.string() + "': " + error.message());
    }
    // Directory iteration has no specified order, and the binary search in Contains needs a sorted
    // list.
    std::sort(files.begin(), files.end());
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Archive>(new FolderArchive(folder, std::move(files)));
}

Result<std::vector<std::uint8_t>> FolderArchive::Read(std::string_view path, std::size_t maxBytes) const
{
    using Bytes = Result<std::vector<std::uint8_t>>;
    if (!IsSafeEntryPath(path) || !Contains(path)) {
        return Bytes::Error("no entry '" + std::string(path) + "'");
    }
    const std::filesystem::path file = root / std::filesystem::path(std::string(path));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return Bytes::Error("could not read '" + std::string(path) + "': " + error.message());
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        return Bytes::Error("entry '" + std::string(path) + "' is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file has shrunk since its size was taken, fewer bytes arrive than asked for, and the
    // read fails rather than returning a tail of zeros.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return Bytes::Error("could not read '" + std::string(path) + "'");
    }
    return bytes;
}

} // namespace facility
