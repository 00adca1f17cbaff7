#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Text.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/LayoutJson.hpp"

namespace facility::tool {

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "facility-tool layout: %s\n", message.c_str());
    return 2;
}

// Prints the facility layout of a seed, with its forced room names, as one JSON object.
int RunLayout(std::span<const std::string_view> args)
{
    if (args.size() != 1) {
        return Fail("expected SEED");
    }
    const Result<int> seed = ParseInt(args[0]);
    if (!seed) {
        return Fail("SEED: " + seed.error());
    }
    const FacilityLayout layout = LayoutGenerator::Generate(*seed, Random::Shared().Source());
    std::printf("%s\n", LayoutToJson(layout).Dump().c_str());
    return 0;
}

const ToolCommand command("layout",
                          "layout SEED\n      print the facility layout of the integer SEED as JSON: door codes, "
                          "grid, forced\n      room names, MaxRooms, counts per zone and the generator's log",
                          RunLayout);

} // namespace

} // namespace facility::tool
