/*
 * Checks how squad members settle which of them ends up holding the captured entity when several
 * claim it at once. Each case builds a fresh rig with an announcer, the entity and a squad, then
 * lets a single member's wait coroutine run out. The result is read from three places: the
 * entity's holder, the flags on the members and the number of times the containment line was
 * played.
 */
#include "game/entities/NTFAI_improved.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/audio/AudioSource.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/VYR173AI.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// Who keeps the box when several members saw the entity: each finishing blinking wait gives up the claims of the
// members that drew a smaller number than its own and boxes onto every member still claiming, itself last.
TEST(Squad_Boxing, TheBoxEndsOnTheLastClaimantInSquadOrderAndEachNewCaptorSaysTheLine)
{
    struct Member {
        int myRandom;
        bool claims;
    };
    struct Case {
        // The finisher and the carrier are positions in the squad list, and the line count equals
        // the number of members boxed onto, one after another.
        const char* name;
        std::vector<Member> squad;
        std::size_t finisher;
        std::size_t carrier;
        int containedLines;
    };
    // In the last case the finisher drew 20. The member with 10 loses its claim, the member with
    // 40 keeps it, so the box goes to 40 and then to the finisher: two captors, two lines.
    const Case cases[] = {
        {"two, the finisher drew more", {{10, true}, {20, true}}, 1, 1, 1},
        {"two, the finisher drew less", {{20, true}, {10, true}}, 1, 1, 2},
        {"two, the first finishes and drew more", {{20, true}, {10, true}}, 0, 0, 1},
        {"three, one claims nothing", {{5, true}, {50, false}, {30, true}}, 2, 2, 1},
        {"three, one claim outranks the finisher", {{40, true}, {10, true}, {20, true}}, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PanelRig rig;
        rig.sounds().mtfAnnouncmentSFX = rig.Clips({"Announc", "Announc173Contain"});
        GameObject& announcer = rig.scenes.CreateObject("Announcer");
        announcer.AddComponent<AudioSource>().playOnAwake = false;
        announcer.AddComponent<NTFAnnouncment>();
        GameObject& statue = rig.scenes.CreateObject("173");
        statue.SetTag("vyr173");
        auto& entity = statue.AddComponent<VYR173AI>();
        std::vector<NTFAI_improved*> squad;
        for (std::size_t at = 0; at < c.squad.size(); ++at) {
            GameObject& object = rig.scenes.CreateObject("mtf2");
            object.SetTag("MTF1");
            object.transform().SetPosition({static_cast<float>(at) * 5.0F, 0.0F, 0.0F});
            squad.push_back(&object.AddComponent<NTFAI_improved>());
        }
        rig.engine.Step();
        // The case's values are written after the first frame, so they replace whatever the
        // members set up at their start.
        for (std::size_t at = 0; at < c.squad.size(); ++at) {
            squad[at]->myRandom = c.squad[at].myRandom;
            squad[at]->vyr173OnMe = c.squad[at].claims;
            squad[at]->vyr173Detected = c.squad[at].claims;
        }
        // With the count already at its target, this one wait is the finishing one. It lasts 0.05
        // s, and the 0.1 s run covers it.
        squad[c.finisher]->times = squad[c.finisher]->needTimes;
        squad[c.finisher]->StartCoroutine(squad[c.finisher]->vyr173wait(0.05));
        rig.engine.RunFor(0.1);

        EXPECT_TRUE(entity.captured);
        EXPECT_EQ(entity.ntf.Get(), squad[c.carrier]);
        const std::vector<std::string> plays = rig.Plays();
        EXPECT_EQ(std::count(plays.begin(), plays.end(), "Announc173Contain"), c.containedLines);
        // Members that claimed nothing or lost their claim must leave the hunt as well, so the
        // flags are checked on the whole squad.
        for (const NTFAI_improved* member : squad) {
            EXPECT_TRUE(member->vyr173Captured);
            EXPECT_FALSE(member->vyr173Detected);
            EXPECT_FALSE(member->waypoint);
        }
    }
}

} // namespace
} // namespace facility
