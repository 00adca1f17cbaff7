/*
 * Opens a zip through libzip from a file or from bytes in memory, and hands out its entries by
 * name. Both ways of opening fill a State and end in Index, which walks the zip once, drops
 * unusable names and builds the sorted name list and the name-to-index map. After that the list
 * and the map stay fixed, and Read uses the map to find an entry and inflate it. The libzip handle
 * is the state that readers share, so Read takes a lock before touching it.
 */
#include "engine/backends/libzip/ZipArchive.hpp"

#include <zip.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"

namespace facility {
namespace {

// Turns a bare libzip code into text. The message is copied into a string before zip_error_fini,
// since it may belong to the error object.
std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

// Lives on the heap behind a unique_ptr, so passing it from Open to Index to the archive never
// moves the bytes or the handle.
struct ZipArchive::State {
    std::string name;
    std::vector<std::uint8_t> memory; // the bytes an archive opened from memory reads from
    zip_t* zip = nullptr;
    std::vector<std::string> entries;
    // Maps a name to its position in the zip. std::less<> lets Read search with a string_view
    // without building a string.
    std::map<std::string, zip_uint64_t, std::less<>> indices;
    std::mutex mutex; // libzip reads one entry at a time per archive

    // Runs before the members are destroyed, so the handle is gone before the memory it reads
    // from. Discarding closes it without writing anything.
    ~State()
    {
        if (zip != nullptr) {
            zip_discard(zip);
        }
    }
};

ZipArchive::ZipArchive(std::unique_ptr<State> archiveState) : state(std::move(archiveState)) {}

ZipArchive::~ZipArchive() = default;

Result<std::shared_ptr<Archive>> ZipArchive::Open(const std::filesystem::path& file)
{
    auto archiveState = std::make_unique<State>();
    archiveState->name = file.string();
    int code = 0;
    archiveState->zip = zip_open(archiveState->name.c_str(), ZIP_RDONLY, &code);
    if (archiveState->zip == nullptr) {
        return Result<std::shared_ptr<Archive>>::Error("'" + archiveState->name + "': " + ErrorText(code));
    }
    return Index(std::move(archiveState));
}

Result<std::shared_ptr<Archive>> ZipArchive::OpenFromMemory(std::vector<std::uint8_t> bytes, std::string name)
{
    // The bytes must reach their final place in the state before libzip gets a pointer to them.
    // The 0 passed with the buffer leaves its ownership here.
    auto archiveState = std::make_unique<State>();
    archiveState->name = std::move(name);
    archiveState->memory = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archiveState->memory.data(), archiveState->memory.size(), 0, &error);
    if (source != nullptr) {
        archiveState->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller and has to be freed here.
        if (archiveState->zip == nullptr) {
            zip_source_free(source);
        }
    }
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (archiveState->zip == nullptr) {
        return Result<std::shared_ptr<Archive>>::Error("'" + archiveState->name + "': " + reason);
    }
    return Index(std::move(archiveState));
}

// Expects an open handle. Refused and repeated entries are skipped rather than failing the whole
// archive.
Result<std::shared_ptr<Archive>> ZipArchive::Index(std::unique_ptr<State> archiveState)
{
    const zip_int64_t count = zip_get_num_entries(archiveState->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archiveState->zip, index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) {
            continue;
        }
        std::string name = rawName;
        // A trailing slash marks a directory, which has no bytes to read.
        if (name.ends_with('/')) {
            continue;
        }
        if (!IsSafeEntryPath(name)) {
            Log::Warning("Refused the entry '" + EscapeForLog(name) + "' of the archive '" + archiveState->name + "'");
            continue;
        }
        // The first entry of a name wins: with "a.png" at positions 0 and 5, the map keeps 0 and
        // the list shows the name once.
        if (archiveState->indices.contains(name)) {
            Log::Warning("Ignored a second entry '" + EscapeForLog(name) + "' in the archive '" + archiveState->name +
                         "'");
            continue;
        }
        // The map copies the name first, because the next line moves it away.
        archiveState->indices.emplace(name, index);
        archiveState->entries.push_back(std::move(name));
    }
    // Sorting leaves lookups intact, as the map holds zip positions and not positions in this
    // list.
    std::sort(archiveState->entries.begin(), archiveState->entries.end());
    return std::shared_ptr<Archive>(new ZipArchive(std::move(archiveState)));
}

const std::vector<std::string>& ZipArchive::Entries() const { return state->entries; }

Result<std::vector<std::uint8_t>> ZipArchive::Read(std::string_view path, std::size_t maxBytes) const
{
    using Bytes = Result<std::vector<std::uint8_t>>;
    const auto found = state->indices.find(path);
    if (found == state->indices.end()) {
        return Bytes::Error("no entry '" + std::string(path) + "'");
    }
    const std::string what = "entry '" + std::string(path) + "'";
    // The search above needs no lock, since the map no longer changes; everything from here on
    // uses the shared handle.
    std::lock_guard lock(state->mutex);
    zip_stat_t stat;
    if (zip_stat_index(state->zip, found->second, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return Bytes::Error(what + " has no size");
    }
    if (stat.size > maxBytes) {
        return Bytes::Error(what + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    zip_file_t* file = zip_fopen_index(state->zip, found->second, 0);
    if (file == nullptr) {
        return Bytes::Error(what + ": " + zip_strerror(state->zip));
    }
    // One byte more than the index claims, to catch an entry that inflates past its stated size.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size) + 1);
    zip_uint64_t filled = 0;
    zip_int64_t got = 0;
    // Stops when the buffer is full, at the end of the data (0) or on an error (negative). An
    // empty entry gets a one-byte buffer, reads 0 and returns no bytes.
    while (filled < bytes.size() && (got = zip_fread(file, bytes.data() + filled, bytes.size() - filled)) > 0) {
        filled += static_cast<zip_uint64_t>(got);
    }
    // The message belongs to the open file, so it is copied before the file is closed.
    const std::string error = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0) {
        return Bytes::Error(what + ": " + error);
    }
    // Catches both directions: for a stated size of 10 the buffer holds 11, so a longer entry
    // fills 11 and a short one fewer than 10.
    if (filled != stat.size) {
        return Bytes::Error(what + " does not match its stated size");
    }
    bytes.resize(static_cast<std::size_t>(filled));
    return bytes;
}

} // namespace facility
