/*
 * Chooses the data folder, creates and lists folders, reads whole files under a size cap and
 * checks names before they become part of a path. File system failures come back as a Result or
 * Status with a readable message. The byte and text readers share one capped read, and the line
 * reader splits what the text reader returns. No state is kept between calls.
 */
#include "engine/core/FileSystem.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <system_error>

namespace facility {

namespace {

// An unset variable becomes an empty view, since a string_view must not be built from null. The
// view points into the environment, so it must be used before the variable changes.
std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// The type checks follow symbolic links, so a link to a folder counts as a folder. An entry whose
// type cannot be read matches neither Files nor Folders.
bool Matches(const std::filesystem::directory_entry& entry, const ListOptions& options)
{
    std::error_code error;
    if (options.kind == ListKind::Files && !entry.is_regular_file(error)) {
        return false;
    }
    if (options.kind == ListKind::Folders && !entry.is_directory(error)) {
        return false;
    }
    // Only the last extension counts: "a.tar.gz" has ".gz", and a file named just ".sav" has none.
    return options.extension.empty() || entry.path().extension() == options.extension;
}

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads at most maxBytes + 1 bytes, so that a file growing while it is read is still refused.
template <typename Container>
Result<Container> ReadCapped(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::error_code error;
    // Checked before opening, because fopen can succeed on a folder and can block on a pipe.
    if (!std::filesystem::is_regular_file(path, error)) {
        return Result<Container>::Error("cannot read " + path.string() + ": " +
                                        (std::filesystem::exists(path, error) ? "not a file" : "no such file"));
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Result<Container>::Error("cannot open " + path.string());
    }
    Container bytes;
    constexpr std::size_t chunk = 64 * 1024;
    // The extra byte is what reveals a file over the cap. At the largest size_t the addition would
    // wrap to 0 and nothing would be read, so the cap is used as it is.
    const std::size_t limit = maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
    // The first read asks for one byte more than the file's size, so that a file that has not grown is read into
    // a buffer of its own size (a kept file holds no spare chunk) and a short read ends it.
    std::size_t ask = chunk;
    if (const std::uintmax_t size = std::filesystem::file_size(path, error); !error && size < limit) {
        // A 1000-byte file is asked for 1001 bytes; fread returns 1000, which is short, so the
        // loop ends after one call.
        ask = static_cast<std::size_t>(size) + 1;
    }
    while (bytes.size() < limit) {
        const std::size_t before = bytes.size();
        const std::size_t wanted = std::min(ask, limit - before);
        bytes.resize(before + wanted);
        const std::size_t read = std::fread(bytes.data() + before, 1, wanted, file.get());
        // Cutting back to the bytes received keeps size() the true count, which the loop condition
        // and the cap check depend on.
        bytes.resize(before + read);
        if (read < wanted) {
            break;
        }
        ask = chunk;
    }
    // A short read means either the end of the file or a failure, and only ferror tells them
    // apart.
    if (std::ferror(file.get()) != 0) {
        return Result<Container>::Error("cannot read " + path.string());
    }
    // With a cap of 100, a file of exactly 100 bytes passes, while a longer one stops at 101 and
    // is refused.
    if (bytes.size() > maxBytes) {
        return Result<Container>::Error("cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) +
                                        " bytes");
    }
    return bytes;
}

} // namespace

Result<std::filesystem::path> PersistentDataFolder(const std::filesystem::path& overrideFolder)
{
    return PersistentDataFolder(overrideFolder, Environment("XDG_DATA_HOME"), Environment("HOME"));
}

Result<std::filesystem::path> PersistentDataFolder(const std::filesystem::path& overrideFolder,
                                                   std::string_view xdgDataHome, std::string_view home)
{
    if (!overrideFolder.empty()) {
        return overrideFolder;
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const std::filesystem::path xdg(xdgDataHome);
    // An empty path is not absolute either, so an unset variable falls through to HOME here.
    if (xdg.is_absolute()) {
        return xdg / "facility";
    }
    if (home.empty()) {
        return Result<std::filesystem::path>::Error(
            "no data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir)");
    }
    return std::filesystem::path(home) / ".local" / "share" / "facility";
}

Status CreateFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    // The returned bool is not used because it is also false when the folder already exists; the
    // error and the check below decide.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return Status::Error("cannot create the folder " + folder.string() +
                             (error ? ": " + error.message() : ": a file has that name"));
    }
    return Status::Ok();
}

Result<std::vector<std::string>> ListFolder(const std::filesystem::path& folder, const ListOptions& options)
{
    std::error_code error;
    std::vector<std::string> names;
    // The error_code forms keep a failure from throwing. One that comes midway ends the loop, and
    // the names gathered so far are dropped rather than returned as a partial list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (Matches(*it, options)) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) {
        return Result<std::vector<std::string>>::Error("cannot list " + folder.string() + ": " + error.message());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes)
{
    return ReadCapped<std::vector<std::uint8_t>>(path, maxBytes);
}

Result<std::string> ReadFileText(const std::filesystem::path& path, std::size_t maxBytes)
{
    return ReadCapped<std::string>(path, maxBytes);
}

Result<std::vector<std::string>> ReadFileLines(const std::filesystem::path& path, std::size_t maxBytes)
{
    Result<std::string> text = ReadFileText(path, maxBytes);
    if (!text) {
        return text.status();
    }
    return SplitLines(*text);
}

// The text "a\r\n\nb" gives "a", "" and "b". A newline at the very end adds no empty line, because
// the loop stops once nothing is left.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

Status CheckFileName(std::string_view name)
{
    // This must come first, since front() and back() below need at least one character.
    if (name.empty()) {
        return Status::Error("the name is empty");
    }
    if (name.size() > MaxFileNameBytes) {
        return Status::Error("the name is longer than " + std::to_string(MaxFileNameBytes) + " bytes");
    }
    // A leading dot would hide the file (and covers "." and ".."); blanks at either end are invisible in a list.
    if (name.front() == '.') {
        return Status::Error("the name must not start with \".\"");
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return Status::Error("the name must not start or end with a blank");
    }
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            return Status::Error("the name must not contain \"/\" or \"\\\"");
        }
        // Characters that other devices' file systems refuse, so a save can travel between them.
        if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) {
            return Status::Error("the name must not contain any of : * ? \" < > |");
        }
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // for control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return Status::Error("the name must not contain control characters");
        }
    }
    return Status::Ok();
}

} // namespace facility
