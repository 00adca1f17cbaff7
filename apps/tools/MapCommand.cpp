/*
 * Prints what a facility map file holds as JSON on standard output. Run accepts only `dump FILE`,
 * and Dump reads the file up to a size cap, decodes it and prints the result.
 */
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/FileSystem.hpp"
#include "game/facility/ZqMap.hpp"
#include "game/facility/ZqMapJson.hpp"

namespace facility::tool {

namespace {

int Dump(const std::string& path)
{
    const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, MaxZqMapBytes);
    if (!bytes) {
        std::fprintf(stderr, "facility-tool map: %s: %s\n", path.c_str(), bytes.error().c_str());
        return 1;
    }
    // A decoding failure is carried in map.error next to what was read, so the JSON is printed
    // either way and the exit status tells a partial read from a full one.
    const ZqMap map = ReadZqMap(*bytes, ZqMapVariantOf(path));
    std::printf("%s\n", ZqMapJson(map).Dump().c_str());
    return map.error ? 1 : 0;
}

int Run(std::span<const std::string_view> args)
{
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(std::string(args[1]));
    }
    std::fputs("usage: facility-tool map dump FILE\n", stderr);
    return 2;
}

const ToolCommand command("map",
                          "map dump FILE\n"
                          "      print what a facility map file (.zqmap2 or .zqmap) holds as JSON; exit status 1 "
                          "when reading stopped early",
                          Run);

} // namespace

} // namespace facility::tool
