/*
 * Checks how RoomPicker selects a template for a zone and shape, by weight or by a requested name,
 * and how StandInName replaces one special name. Candidates are plain lists, and results are
 * indices into them. Scripted draws fix the random values, while a recording wrapper shows how
 * many draws were made and with what upper bound. Choose tries the name first and falls back to
 * PickByWeight, so the number of draws used depends on which way was taken.
 */
#include "game/facility/RoomPicker.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/RecordingDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {
namespace {

TEST(Layout_RoomPick, WeightsPickTheFirstCandidateWhoseShareHoldsTheDraw)
{
    // Zone 2 corners with weights 5, 0 and 3: total 8, a draw in [0, 9).
    const std::vector<RoomCandidate> templates = {
        {"corner5", {2, 0, 0, 0}, ROOM2C, 5, false},     {"straight", {2, 0, 0, 0}, ROOM2, 9, false},
        {"corner0", {2, 0, 0, 0}, ROOM2C, 0, false},     {"event", {2, 0, 0, 0}, ROOM2C, 7, true},
        {"lightcorner", {1, 0, 0, 0}, ROOM2C, 7, false}, {"corner3", {1, 2, 0, 0}, ROOM2C, 3, false},
    };
    const RoomPicker picker(templates);
    // The running totals are 5, 5 and 8, and the first total not below the draw wins. Draws 0 to 5
    // give index 0 and 6 to 8 give index 5. corner0 adds nothing to the total, so it is never
    // reached.
    const std::optional<std::size_t> expected[] = {0, 0, 0, 0, 0, 0, 5, 5, 5};
    for (int a = 0; a <= 8; ++a) {
        ScriptedDrawSource script{a};
        RecordingDrawSource draws(script);
        EXPECT_EQ(picker.PickByWeight(2, ROOM2C, draws), expected[a]) << "draw " << a;
        ASSERT_EQ(draws.Records().size(), 1U);
        // The upper bound is exclusive, so total + 1 is needed for a draw of 8 to be possible.
        EXPECT_EQ(draws.Records()[0].b, 9.0) << "total + 1";
    }
}

// The running totals are 4, 8 and 12, with the first two both belonging to "twice". It wins up to
// a draw of 8, and "once" starts at 9.
TEST(Layout_RoomPick, ATemplateListingItsZoneTwiceIsTwoCandidates)
{
    const std::vector<RoomCandidate> templates = {
        {"twice", {2, 2, 0, 0}, ROOM3, 4, false},
        {"once", {2, 0, 0, 0}, ROOM3, 4, false},
    };
    const RoomPicker picker(templates);
    struct Case {
        int draw;
        std::size_t expected;
    };
    for (const Case c : {Case{4, 0}, Case{8, 0}, Case{9, 1}, Case{12, 1}}) {
        ScriptedDrawSource script{c.draw};
        RecordingDrawSource draws(script);
        EXPECT_EQ(picker.PickByWeight(2, ROOM3, draws), c.expected) << "draw " << c.draw;
        EXPECT_EQ(draws.Records()[0].b, 13.0);
    }
}

TEST(Layout_RoomPick, NoCandidateStillDrawsAndIsLogged)
{
    ScopedLogCapture capture;
    const std::vector<RoomCandidate> templates = {{"room4", {1, 0, 0, 0}, ROOM4, 50, false}};
    ScriptedDrawSource draws{0};
    EXPECT_EQ(RoomPicker(templates).PickByWeight(3, ROOM4, draws), std::nullopt);
    // The draw is used up even without a candidate, so later picks read the same place in the
    // sequence either way.
    EXPECT_EQ(draws.Remaining(), 0U);
    // ROOM4 appears as its number, 5, in the message.
    EXPECT_TRUE(capture.sink().Contains(LogLevel::Warning, "No room for zone 3 shape 5"));
}

TEST(Layout_RoomPick, NamesMatchWithoutSpacesOrCaseButOnlyTheExactNameBuildsTunnels)
{
    const std::vector<RoomCandidate> templates = {
        {"room2", {2, 0, 0, 0}, ROOM2, 50, false},
        {"room2tunnel", {2, 0, 0, 0}, ROOM2, 10, true},
    };
    const RoomPicker picker(templates);
    struct Case {
        const char* asked;
        bool tunnels;
    };
    for (const Case c : {Case{"room2tunnel", true}, Case{"Room2 Tunnel", false}, Case{"ROOM2TUNNEL", false}}) {
        // The script is empty because a match by name must not draw. room2tunnel is found although
        // its flag keeps it out of the weighted pick.
        ScriptedDrawSource draws{};
        const RoomChoice choice = picker.Choose(2, ROOM2, 9, c.asked, draws);
        EXPECT_EQ(choice.index, 1U) << c.asked;
        EXPECT_TRUE(choice.byName) << c.asked;
        EXPECT_EQ(choice.buildsTunnels, c.tunnels) << c.asked;
    }
    // A name without a template falls back to the weighted pick, with its draw.
    ScriptedDrawSource draws{7};
    // The flag excludes room2tunnel, so room2 holds the whole weight of 50 and a draw of 7 lands
    // on it. The requested name is kept in the result.
    const RoomChoice fallback = picker.Choose(2, ROOM2, 9, "room2nuke", draws);
    EXPECT_EQ(fallback.index, 0U);
    EXPECT_FALSE(fallback.byName);
    EXPECT_EQ(fallback.name, "room2nuke");
}

TEST(Layout_RoomPick, TheInformationRoomHasStandInsOutsideLightContainment)
{
    struct Case {
        int zone;
        int row;
        const char* name;
        // Null means that nothing may be logged. The zone in the message is one below the zone
        // passed in, so zone 2 is reported as 1.
        const char* log;
    };
    const Case cases[] = {
        {1, 12, "room4info", nullptr},
        {2, 11, "room4tunnels", "Error: room4info with zone 1 placed in zone 1"},
        {3, 5, "room4z3", "Error: room4info with zone 2 placed in zone 2"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture capture;
        EXPECT_EQ(RoomPicker::StandInName("room4info", c.zone, c.row), c.name);
        if (c.log == nullptr) {
            EXPECT_TRUE(capture.sink().Lines().empty());
        } else {
            EXPECT_TRUE(capture.sink().Contains(c.log)) << c.log;
        }
    }
    EXPECT_EQ(RoomPicker::StandInName("Room4Info", 3, 5), "Room4Info") << "only the exact name is replaced";
}

} // namespace
} // namespace facility
