/*
 * Checks the sequence of texts, titles, waiting times and picture places that the loading tips
 * produce. A test selects an entry with SelectRandom and then calls ChangeLoadScreen once per
 * step, reading the returned view instead of waiting for real time. Where chance matters, a
 * scripted source replaces the stream's draws, so the order of the listed numbers has to match the
 * order in which the tips ask for them.
 */
#include "game/gameflow/LoadingTips.hpp"

#include <gtest/gtest.h>

#include "engine/core/RandomStream.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

// Fixed, so that lines quoting the date or the time can be compared as exact strings.
const LoadingTips::Clock clock{"2024 05 17", "23:59"};

VYRLoadingScreenData Entry(std::string name, std::vector<std::string> descriptions, float skipTime)
{
    VYRLoadingScreenData entry;
    entry.name = std::move(name);
    entry.descriptions = std::move(descriptions);
    entry.skipTime = skipTime;
    return entry;
}

TEST(Gameflow_LoadingTips, EntryShowsEachDescriptionForItsTimeAndTheLastOneStepLonger)
{
    const std::vector<VYRLoadingScreenData> data = {Entry("Statue", {"a", "b", "c"}, 4.0F), Entry("", {"next"}, 2.0F)};
    RandomStream stream;
    // Draw 0 selects "Statue" and draw 1 selects the unnamed entry that follows it.
    ScriptedDrawSource draws{0, 1};
    ScopedDrawSource scripted(stream, draws);
    LoadingTips tips;
    ASSERT_TRUE(tips.SelectRandom(data, stream));

    std::vector<std::string> shown;
    double at = 0.0;
    std::vector<double> times;
    // "Statue" fills four steps of 4 seconds: a at 0, b at 4, c at 8 and a step without new text
    // at 12. The fifth step, at 16, already belongs to the second entry.
    for (int step = 0; step < 5; ++step) {
        const auto view = tips.ChangeLoadScreen(data, stream, clock, true);
        ASSERT_TRUE(view);
        // A view without a description leaves the text on screen as it is; the marker makes such a
        // step visible in the list.
        shown.push_back(view->description.value_or("(unchanged)"));
        times.push_back(at);
        at += view->nextStepSeconds;
        if (step == 4) {
            EXPECT_FALSE(view->title) << "an entry without a name keeps the previous title";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "(unchanged)", "next"}));
    EXPECT_EQ(times, (std::vector<double>{0, 4, 8, 12, 16}));
}

TEST(Gameflow_LoadingTips, SpecialEntryWithoutDescriptionsKeepsItsLineWithThreeCharactersChanged)
{
    const std::vector<VYRLoadingScreenData> data = {Entry("VYR-990", {}, 3.0F)};
    RandomStream stream;
    // Selection, a scrambled title of seven codes, then the line: not the date (draw 2), fixed line 3.
    ScriptedDrawSource draws{0, 65, 66, 67, 68, 69, 70, 71, 2, 3};
    ScopedDrawSource scripted(stream, draws);
    LoadingTips tips;
    tips.SelectRandom(data, stream);

    const auto first = tips.ChangeLoadScreen(data, stream, clock, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "ABCDEFG");
    EXPECT_EQ(first->description, "You cannot control it.");

    // Seven codes for the new title come first, then three pairs of position and character code:
    // 89 (Y) at 0, 88 (X) at 0 and 0x4E2 at 4, which is the c of "cannot".
    for (int code : {72, 72, 72, 72, 72, 72, 72, 0, 89, 0, 88, 4, 0x4E2}) {
        draws.Push(code);
    }
    const auto second = tips.ChangeLoadScreen(data, stream, clock, true);
    ASSERT_TRUE(second);
    // U+04E2 is the two bytes D3 A2 in UTF-8. The literal is split after them because the a of
    // "annot" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(second->description, "Xou \xD3\xA2"
                                   "annot control it.")
        << "a position hit twice keeps the last code";
    // The changes go into the shown text only; the stored line stays whole, so they do not pile up
    // from step to step.
    EXPECT_EQ(tips.vyr990string, "You cannot control it.");
    EXPECT_EQ(second->nextStepSeconds, 3.0);
}

TEST(Gameflow_LoadingTips, SpecialLineMayQuoteTheDateOrTheTime)
{
    struct Case {
        int choice;
        const char* line;
    };
    const Case cases[] = {{1, "It will happen on 2024 05 17."}, {2, "23:59"}};
    for (const Case& test : cases) {
        std::vector<VYRLoadingScreenData> special = {Entry("VYR-990", {}, 1.0F)};
        RandomStream stream;
        // After the selection come seven title codes and a 1 where the test above drew 2 for a
        // fixed line. The last draw then chooses between the date (1) and the time (2).
        ScriptedDrawSource draws{0, 1, 1, 1, 1, 1, 1, 1, 1, test.choice};
        ScopedDrawSource scripted(stream, draws);
        LoadingTips tips;
        tips.SelectRandom(special, stream);
        EXPECT_EQ(tips.ChangeLoadScreen(special, stream, clock, true)->description, test.line);
    }
}

TEST(Gameflow_LoadingTips, ProgressGroupMakesRoomForAPictureInTheLowerRight)
{
    struct Case {
        const char* name;
        Vector2 position;
        bool original;
        bool second;
    };
    // Built-in and pack entries are measured on different scales: an x of 1 is far enough right
    // for a pack, while 200 is not enough for a built-in entry. In both, the picture has to be
    // right and low for the group to move.
    const Case cases[] = {
        {"built-in right and low", {300.0F, -50.0F}, true, true},
        {"built-in not far enough right", {200.0F, -50.0F}, true, false},
        {"built-in right but high", {300.0F, 0.0F}, true, false},
        {"pack right and low", {1.0F, -1.0F}, false, true},
        {"pack centred", {0.0F, -1.0F}, false, false},
    };
    for (const Case& test : cases) {
        VYRLoadingScreenData entry = Entry("x", {"a"}, 1.0F);
        entry.image = "picture";
        entry.imagePos = test.position;
        const std::vector<VYRLoadingScreenData> data = {entry};
        // No scripted draws are needed, since a list of one entry leaves nothing to choose.
        RandomStream stream;
        LoadingTips tips;
        tips.SelectRandom(data, stream);
        const auto view = tips.ChangeLoadScreen(data, stream, clock, test.original);
        ASSERT_TRUE(view && view->picture) << test.name;
        EXPECT_EQ(view->picture->groupAtSecondPosition, test.second) << test.name;
    }
}

TEST(Gameflow_LoadingTips, EmptyListShowsNoTip)
{
    const std::vector<VYRLoadingScreenData> none;
    RandomStream stream;
    LoadingTips tips;
    EXPECT_FALSE(tips.SelectRandom(none, stream));
    EXPECT_FALSE(tips.ChangeLoadScreen(none, stream, clock, true));
}

} // namespace
} // namespace facility
