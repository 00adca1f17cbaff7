/*
 * Converts saved games between their binary form and JSON, and reports their version. Run picks
 * one of three actions by the first word and the number of arguments. Dump and Check both decode
 * through ReadSaveFile, while Write goes the other way, from JSON text to a record to bytes.
 * Failures are passed up as Result values and printed by Broken with the path they concern.
 */
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/AtomicWrite.hpp"
#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "game/gameflow/SaveGameJson.hpp"

namespace facility::tool {

namespace {

// Reads in chunks and stops once the total passes the reader's own byte limit, so a huge file is
// not loaded whole. The same cap holds for the JSON text given to Write.
Result<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Result<std::string>::Error("cannot open " + path);
    }
    std::string bytes;
    constexpr std::size_t chunk = 1 << 16;
    const std::size_t cap = nrbf::Limits{}.maxBytes;
    char buffer[chunk];
    // A last, short chunk makes read fail although bytes arrived, so gcount is tested too. A file
    // of 70,000 bytes comes as 65,536, then 4,464, then 0, which ends the loop.
    while (file.read(buffer, chunk) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > cap) {
            return Result<std::string>::Error(path + " is larger than " + std::to_string(cap) + " bytes");
        }
    }
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read failure.
    if (file.bad()) {
        return Result<std::string>::Error("cannot read " + path);
    }
    return bytes;
}

Result<LevelSaveable> ReadSaveFile(const std::string& path)
{
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return bytes.status();
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    // The span only borrows `bytes`, which lives until this function returns.
    return ReadLevelSaveable(std::span(data, bytes->size()));
}

int Broken(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "facility-tool save: %s: %s\n", path.c_str(), reason.c_str());
    return 1;
}

int Dump(const std::string& path)
{
    const Result<LevelSaveable> record = ReadSaveFile(path);
    if (!record) {
        return Broken(path, record.error());
    }
    std::printf("%s\n", SaveGameToJson(*record).c_str());
    return 0;
}

int Write(const std::string& jsonPath, const std::string& outPath)
{
    const Result<std::string> text = ReadWholeFile(jsonPath);
    if (!text) {
        return Broken(jsonPath, text.error());
    }
    const Result<LevelSaveable> record = SaveGameFromJson(*text);
    if (!record) {
        return Broken(jsonPath, record.error());
    }
    // Parsing and encoding both finish before the output is touched, so bad JSON leaves an
    // existing OUT file as it was.
    const Result<std::vector<std::uint8_t>> bytes = WriteLevelSaveable(*record);
    if (!bytes) {
        return Broken(outPath, bytes.error());
    }
    const std::string_view contents(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (const Status written = WriteFileAtomic(outPath, contents); !written) {
        return Broken(outPath, written.message());
    }
    return 0;
}

int Check(const std::string& path)
{
    const Result<LevelSaveable> record = ReadSaveFile(path);
    if (!record) {
        return Broken(path, record.error());
    }
    const std::int32_t version = record->SaveVersion;
    // A readable save of another version also exits with 1, but its message goes to standard
    // output, whereas a broken file is reported on standard error.
    if (version != CurrentSaveVersion) {
        std::printf("version %d: the menu refuses it (it loads version %d)\n", version, CurrentSaveVersion);
        return 1;
    }
    std::printf("version %d\n", version);
    return 0;
}

int Run(std::span<const std::string_view> args)
{
    const auto arg = [&](std::size_t i) { return std::string(args[i]); };
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(arg(1));
    }
    if (args.size() == 3 && args[0] == "write") {
        return Write(arg(1), arg(2));
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(arg(1));
    }
    std::fputs("usage: facility-tool save dump FILE | save write JSON OUT | save check FILE\n", stderr);
    return 2;
}

const ToolCommand command("save",
                          "save dump FILE | save write JSON OUT | save check FILE\n"
                          "      print a saved game or template as JSON, write one from JSON, or report its version",
                          Run);

} // namespace

} // namespace facility::tool
