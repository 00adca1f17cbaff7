/*
 * Feeds the tracker one full set of overlapping pairs per update and reads back the events it
 * derives by comparing that set with the previous one. Updates build on each other, so their order
 * within a test matters.
 */
#include "engine/services/physics/TriggerTracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace facility {
namespace {

TriggerOverlap Pair(std::uint64_t trigger, std::uint64_t other) { return {{trigger}, {other}, trigger, other}; }

std::vector<std::string> Lines(const TriggerTracker& tracker)
{
    std::vector<std::string> lines;
    for (const TriggerEvent& e : tracker.Events()) {
        const char* phase = e.phase == TriggerPhase::Enter ? "Enter" : e.phase == TriggerPhase::Stay ? "Stay" : "Exit";
        lines.push_back(std::string(phase) + " " + std::to_string(e.trigger.value) + " " +
                        std::to_string(e.other.value));
    }
    return lines;
}

using Expected = std::vector<std::string>;

TEST(Physics_TriggerTracker, DiffsOverlapSetsInPairOrder)
{
    TriggerTracker tracker;
    tracker.Update({Pair(5, 9), Pair(2, 7), Pair(5, 9)});
    EXPECT_EQ(Lines(tracker), (Expected{"Enter 2 7", "Enter 5 9"})) << "sorted, duplicates merged";
    // Against the previous set, 2 3 is new, 2 7 is gone and 5 9 remains; exits are sorted in among
    // the other events.
    tracker.Update({Pair(5, 9), Pair(2, 3)});
    EXPECT_EQ(Lines(tracker), (Expected{"Enter 2 3", "Exit 2 7", "Stay 5 9"}));
    tracker.Update({});
    EXPECT_EQ(Lines(tracker), (Expected{"Exit 2 3", "Exit 5 9"}));
    tracker.Update({});
    EXPECT_EQ(Lines(tracker), Expected{});
}

TEST(Physics_TriggerTracker, AForgottenColliderLeavesWithoutExitAndComesBackWithEnter)
{
    TriggerTracker tracker;
    tracker.Update({Pair(1, 2), Pair(1, 3), Pair(4, 2)});
    // Drops both 1 2 and 4 2, so the next update has no earlier pair to report as ended.
    tracker.Forget({2});
    tracker.Update({Pair(1, 3)});
    EXPECT_EQ(Lines(tracker), Expected{"Stay 1 3"});
    tracker.Update({Pair(1, 2), Pair(1, 3)});
    EXPECT_EQ(Lines(tracker), (Expected{"Enter 1 2", "Stay 1 3"}));
}

} // namespace
} // namespace facility
