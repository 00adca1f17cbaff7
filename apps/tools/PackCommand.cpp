/*
 * Builds a content pack in an output folder from a loose folder of files. ParseArguments turns the
 * command line into PackArguments, and Make then does the work in a fixed order: three archives
 * under Assets, the optional preview image, and Mod.json at the end. Subfolder and EntriesBelow
 * supply the contents of an archive. A failure at any step goes through Fail, which stops the run
 * but leaves the files written so far in place.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tools/ToolCommand.hpp"
#include "engine/backends/libzip/ZipWriter.hpp"
#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Text.hpp"
#include "game/content/ModName.hpp"

namespace facility::tool {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t maxFileBytes = 256U * 1024U * 1024U;

// Carries the checked command line from ParseArguments to Make. The name starts as the last part
// of OUT_DIR and is replaced by --name; an empty size means that Make measures the archives
// instead.
struct PackArguments {
    fs::path loose;
    fs::path out;
    std::string name;
    std::string version = "1.0";
    std::optional<double> size;
    std::string image;
};

// Wrong arguments and failed file work both end here, so this command exits with 1 in either case.
int Fail(const std::string& reason)
{
    std::fprintf(stderr, "facility-tool pack: %s\n", reason.c_str());
    return 1;
}

// The folder directly in the loose pack whose name, in lower case, is `name`.
std::optional<fs::path> Subfolder(const fs::path& loose, std::string_view name)
{
    // Only the folder's own name is lowered, so callers must pass `name` in lower case: a folder
    // "GFX" is found by "gfx", but never by "GFX".
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(loose, error)) {
        if (entry.is_directory() && !entry.is_symlink() && ToLowerAscii(entry.path().filename().string()) == name) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Every file below `folder` as "Assets/" + its path below the loose pack, in path order; links are left out.
Result<std::vector<ArchiveEntry>> EntriesBelow(const fs::path& loose, const std::optional<fs::path>& folder)
{
    std::vector<ArchiveEntry> entries;
    // A loose pack need not have every folder. A missing one gives an empty list rather than an
    // error, and Make still goes on to write that archive.
    if (!folder) {
        return entries;
    }
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overloads end the walk on a failure instead of throwing. The check after the
    // loop then turns it into an error, so a listing cut short does not pass for a complete one.
    for (fs::recursive_directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && !it->is_symlink()) {
            files.push_back(it->path());
        }
    }
    if (error) {
        return Status::Error("cannot list " + folder->string() + ": " + error.message());
    }
    // Directory iteration has no specified order; sorting gives the archive the same entry order
    // on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, maxFileBytes);
        if (!bytes) {
            return bytes.status();
        }
        // The path keeps the case found on disk and uses forward slashes on every platform:
        // LOOSE_DIR/GFX/a.png becomes "Assets/GFX/a.png".
        entries.push_back({"Assets/" + fs::relative(file, loose).generic_string(), std::move(bytes).value()});
    }
    return entries;
}

Result<PackArguments> ParseArguments(std::span<const std::string_view> args)
{
    if (args.size() < 3 || args[0] != "make") {
        return Status::Error("usage: pack make LOOSE_DIR OUT_DIR [--name N] [--version V] [--size MB] [--image FILE]");
    }
    PackArguments parsed;
    parsed.loose = fs::path(std::string(args[1]));
    parsed.out = fs::path(std::string(args[2]));
    parsed.name = parsed.out.filename().string();
    // Options come as name and value pairs, hence the step of two. When an option is repeated, the
    // last value wins.
    for (std::size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Status::Error("option " + std::string(args[i]) + " needs a value");
        }
        const std::string value(args[i + 1]);
        if (args[i] == "--name") {
            parsed.name = value;
        } else if (args[i] == "--version") {
            parsed.version = value;
        } else if (args[i] == "--size") {
            char* end = nullptr;
            parsed.size = std::strtod(value.c_str(), &end);
            // Three inputs are refused here: text with no number at its start, text after the
            // number such as "12MB", and the "inf" or "nan" that strtod accepts.
            if (end == value.c_str() || *end != '\0' || !std::isfinite(*parsed.size)) {
                return Status::Error("--size needs a number");
            }
        } else if (args[i] == "--image") {
            // Make joins this value to the loose pack for reading and to OUT_DIR for writing, so
            // it has to pass the name check before it is stored.
            if (Status valid = CheckModName(value); !valid) {
                return Status::Error("--image must be a file name in the loose pack: " + valid.message());
            }
            parsed.image = value;
        } else {
            return Status::Error("unknown option " + std::string(args[i]));
        }
    }
    return parsed;
}

int Make(std::span<const std::string_view> args)
{
    Result<PackArguments> parsed = ParseArguments(args);
    if (!parsed) {
        return Fail(parsed.error());
    }
    const PackArguments& pack = *parsed;
    std::error_code error;
    if (!fs::is_directory(pack.loose, error)) {
        return Fail(pack.loose.string() + " is not a folder");
    }
    const fs::path assets = pack.out / "Assets";
    if (Status made = CreateFolders(assets); !made) {
        return Fail(made.message());
    }
    // Left is the archive's name below Assets, right is the loose folder that fills it. They
    // differ for the last pair: "loadingscreens" ends up in the archive "other".
    const std::pair<const char*, const char*> files[] = {{"sfx", "sfx"}, {"gfx", "gfx"}, {"other", "loadingscreens"}};
    std::uintmax_t total = 0;
    for (const auto& [file, folder] : files) {
        Result<std::vector<ArchiveEntry>> entries = EntriesBelow(pack.loose, Subfolder(pack.loose, folder));
        if (!entries) {
            return Fail(entries.error());
        }
        if (Status written = ZipWriter::Write(assets / file, *entries); !written) {
            return Fail(written.message());
        }
        total += fs::file_size(assets / file, error);
    }
    if (!pack.image.empty()) {
        Result<std::vector<std::uint8_t>> preview = ReadFileBytes(pack.loose / pack.image, maxFileBytes);
        if (!preview) {
            return Fail(preview.error());
        }
        const std::string_view bytes(reinterpret_cast<const char*>(preview->data()), preview->size());
        if (Status written = WriteFileAtomic(pack.out / pack.image, bytes); !written) {
            return Fail(written.message());
        }
    }
    constexpr double bytesPerMegabyte = 1024.0 * 1024.0;
    // Without --size the three archives are added up, the image not included, and rounded to two
    // decimals: 1,300,000 bytes are about 1.2398 MB, which becomes 123.98, then 124, then 1.24.
    const double size = pack.size.value_or(std::round(static_cast<double>(total) / bytesPerMegabyte * 100.0) / 100.0);
    const Json description = Json::FromObject({{"ModName", Json::FromString(pack.name)},
                                               {"Version", Json::FromString(pack.version)},
                                               {"Size", Json::FromFloat(size)},
                                               {"Image", Json::FromString(pack.image)}});
    // Written after everything it describes, so a first run that fails earlier leaves no Mod.json
    // behind.
    if (Status written = WriteFileAtomic(pack.out / "Mod.json", description.Dump(4) + "\n"); !written) {
        return Fail(written.message());
    }
    std::printf("%s: Mod.json, Assets/sfx, Assets/gfx, Assets/other\n", pack.out.string().c_str());
    return 0;
}

const ToolCommand command("pack",
                          "pack make LOOSE_DIR OUT_DIR [--name N] [--version V] [--size MB] [--image FILE]\n"
                          "      writes a content pack for the pack repository from a loose pack (see "
                          "docs/content-packs.md)",
                          Make);

} // namespace

} // namespace facility::tool
