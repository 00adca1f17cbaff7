/*
 * Packs entries into a zip under a temporary name and renames it over the target as the last step,
 * so a failure before that leaves an existing target as it was. All paths are checked before
 * anything is written. An empty list takes a route of its own, since libzip would produce no file
 * for it.
 */
#include "engine/backends/libzip/ZipWriter.hpp"

#include <zip.h>

#include <fstream>
#include <system_error>

namespace facility {

Status ZipWriter::Write(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries)
{
    for (const ArchiveEntry& entry : entries) {
        if (!IsSafeEntryPath(entry.path)) {
            return Status::Error("unsafe entry path \"" + entry.path + "\"");
        }
    }
    std::filesystem::path partial = file;
    partial += ".partial";
    if (entries.empty()) {
        // libzip writes no file for an archive without entries: an empty zip file is its end record alone.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // The signature fills the first four bytes and the other 18 are zero, which states no
        // entries and no comment.
        const char endRecord[22] = {'P', 'K', 5, 6};
        out.write(endRecord, sizeof(endRecord));
        out.close();
        // Checked after close, so that a failed flush counts too.
        if (!out) {
            return Status::Error("cannot write " + partial.string());
        }
        std::error_code renamed;
        std::filesystem::rename(partial, file, renamed);
        return renamed ? Status::Error("cannot rename " + partial.string() + ": " + renamed.message()) : Status::Ok();
    }
    int code = 0;
    zip_t* zip = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        return Status::Error("cannot create " + partial.string());
    }
    for (const ArchiveEntry& entry : entries) {
        // libzip only borrows these bytes and reads them in zip_close, so the entries must stay
        // alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        // Once added, the source belongs to the archive; if adding fails, for instance on a
        // repeated path, it must be freed here.
        if (source == nullptr || zip_file_add(zip, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            const std::string error = zip_strerror(zip);
            if (source != nullptr) {
                zip_source_free(source);
            }
            zip_discard(zip);
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return Status::Error("cannot add " + entry.path + ": " + error);
        }
    }
    // The compressing and writing happen here. A failed close leaves the handle open, so it still
    // has to be discarded.
    if (zip_close(zip) < 0) {
        const std::string error = zip_strerror(zip);
        zip_discard(zip);
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return Status::Error("cannot write " + file.string() + ": " + error);
    }
    std::error_code renamed;
    std::filesystem::rename(partial, file, renamed);
    if (renamed) {
        return Status::Error("cannot rename " + partial.string() + ": " + renamed.message());
    }
    return Status::Ok();
}

} // namespace facility
