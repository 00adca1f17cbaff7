#include "game/entities/NTFAnnouncment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio/AudioSource.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

TEST(Squad_Arrival, TheMembersAreSwitchedOnAndTheHubsSourcePlaysTheFirstAnnouncement)
{
    test::PanelRig rig;
    rig.sounds().mtfAnnouncmentSFX = rig.Clips({"Announc", "Announc173Contain"});
    auto& arrival = rig.hub->gameObject().AddComponent<AudioSource>();
    arrival.playOnAwake = false;
    rig.hub->ntfSource = arrival;
    std::vector<NTFAI_improved*> members;
    for (const char* name : {"MTF1", "MTF2"}) {
        GameObject& member = rig.scenes.CreateObject(name);
        member.SetTag("MTF1");
        members.push_back(&member.AddComponent<NTFAI_improved>());
        members.back()->SetEnabled(false);
    }
    auto& announcer = rig.scenes.CreateObject("Announcer").AddComponent<NTFAnnouncment>();
    rig.engine.Step();

    announcer.SquadArrives();
    rig.engine.Step();

    for (const NTFAI_improved* member : members) {
        EXPECT_TRUE(member->enabled()) << member->gameObject().name();
    }
    ASSERT_TRUE(arrival.clip);
    EXPECT_EQ(arrival.clip->name(), "Announc");
    EXPECT_EQ(rig.Plays(), std::vector<std::string>{"Announc"});
}

} // namespace
} // namespace facility
