#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Pcg32.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/LayoutJson.hpp"

namespace facility {
namespace {

std::string ReadFixture(const std::string& name)
{
    const char* root = std::getenv("FACILITY_SOURCE_DIR");
    const std::filesystem::path path =
        std::filesystem::path(root != nullptr ? root : ".") / "tests/fixtures/layout" / name;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n') {
        content.pop_back();
    }
    return content;
}

// What a seed means is fixed for ever: saved seeds and shared seeds must keep building the same facility.
// These files are the output of "facility-tool layout SEED"; a change here changes every player's facility.
TEST(Layout_Golden, SeedsKeepTheirLayout)
{
    for (const int seed : {42, 1775505195}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string expected = ReadFixture("seed-" + std::to_string(seed) + ".json");
        ASSERT_FALSE(expected.empty());
        Pcg32 generator;
        EXPECT_EQ(LayoutToJson(LayoutGenerator::Generate(seed, generator)).Dump(), expected);
    }
}

} // namespace
} // namespace facility
