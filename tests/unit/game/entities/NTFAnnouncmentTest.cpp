/*
 * Checks the squad announcer from the arrival call to the closing threat line, including rooms
 * where it stays silent and games resumed from a save. The announcer runs on engine time, so the
 * tests pass minutes in quarter-second frames and read the recorded play calls back as pairs of
 * second and clip. A list of flags on the announcer remembers which lines are spent. Its first two
 * places belong to the fixed lines and the later ones to the drawn threat lines, in list order.
 */
#include "game/entities/NTFAnnouncment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// The arrival line comes from the hub's source, not from one on the announcer, which has none
// here. The members start disabled, so finding them enabled shows that the arrival call switched
// them on.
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

// The announcer's timeline after the squad's arrival, its threat lines, the rooms where it is not heard and the
// resumption of a restored game, with the sound table's lists as the built-in content names them.
const std::vector<std::string> BuiltInThreats{"ThreatAnnounc1", "ThreatAnnounc2", "ThreatAnnounc3",
                                              "ThreatAnnouncPossession", "ThreatAnnouncFinal"};

// Position matters in both sound lists. The first announcement is the arrival, the second the
// containment line and the last two the fixed follow-ups; in the threat list the last entry is the
// closing line and the ones before it are drawn.
struct Announcements {
    explicit Announcements(const std::vector<std::string>& threats = BuiltInThreats)
    {
        rig.sounds().mtfAnnouncmentSFX = rig.Clips({"Announc", "Announc173Contain", "AnnouncAfter1", "AnnouncAfter2"});
        rig.sounds().mtfThreatAnnouncmentSFX = rig.Clips(threats);
        GameObject& object = rig.scenes.CreateObject("Announcer");
        object.AddComponent<AudioSource>().playOnAwake = false;
        announcer = &object.AddComponent<NTFAnnouncment>();
        rig.engine.Step();
    }

    // Seconds pass in frames of a quarter second.
    void Pass(double seconds)
    {
        // A length that is not a whole number of quarters is rounded up, so 0.3 s takes two
        // frames. The small margin keeps a rounding error from adding one more.
        for (double passed = 0.0; passed < seconds - 1e-6; passed += 0.25) {
            rig.engine.Step(0.25);
        }
    }

    // The lines the announcer's source started, each with the seconds since `from`, rounded.
    [[nodiscard]] std::vector<std::pair<int, std::string>> Lines(double from) const
    {
        std::vector<std::pair<int, std::string>> lines;
        for (const AudioCall& call : rig.audio.CallsOf(AudioOp::Play)) {
            // Lines from other sources, such as the arrival line on the hub's source, are left
            // out, so the timeline starts with the first follow-up. Rounding to whole seconds
            // absorbs the part of a frame by which a line may start late.
            if (call.source == "Announcer") {
                lines.emplace_back(static_cast<int>(std::lround(call.time - from)), call.clip);
            }
        }
        return lines;
    }

    [[nodiscard]] double Now() { return rig.engine.time().time(); }

    test::PanelRig rig;
    NTFAnnouncment* announcer = nullptr;
};

// Two fixed lines at 100 s and 200 s and five threat lines at 250, 300, 350, 400 and 450 s make
// seven. The run goes on to 600 s, so an eighth line after the closing one would be caught.
TEST(Squad_Announcements, AfterTheArrivalTheFixedLinesThenAThreatEvery50SecondsAndTheFinalLineLast)
{
    Announcements pa;
    const double arrival = pa.Now();
    pa.announcer->SquadArrives();
    pa.Pass(600.0);

    const auto lines = pa.Lines(arrival);
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines[0], std::make_pair(100, std::string("AnnouncAfter1")));
    EXPECT_EQ(lines[1], std::make_pair(200, std::string("AnnouncAfter2")));
    std::vector<std::string> threats;
    for (std::size_t at = 2; at < lines.size(); ++at) {
        EXPECT_EQ(lines[at].first, 250 + 50 * static_cast<int>(at - 2)) << lines[at].second;
        threats.push_back(lines[at].second);
    }
    EXPECT_EQ(threats.back(), "ThreatAnnouncFinal") << "the list's last line closes the series";
    // The order of the drawn lines is random, so both lists are sorted before they are compared;
    // only the closing line has a fixed place.
    std::sort(threats.begin(), threats.end());
    std::vector<std::string> every = BuiltInThreats;
    std::sort(every.begin(), every.end());
    EXPECT_EQ(threats, every) << "each line once";
    // Six flags cover the two fixed lines and the four drawn ones. The closing line has no flag of
    // its own.
    EXPECT_EQ(pa.announcer->runned, std::vector<bool>(6, true));
}

TEST(Squad_Announcements, WithTwoThreatLinesTheFirstIsDrawnAndTheSecondIsTheFinalLine)
{
    Announcements pa({"ThreatAnnounc1", "ThreatAnnouncFinal"});
    const double arrival = pa.Now();
    pa.announcer->SquadArrives();
    pa.Pass(400.0);
    const auto lines = pa.Lines(arrival);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[2], std::make_pair(250, std::string("ThreatAnnounc1")));
    EXPECT_EQ(lines[3], std::make_pair(300, std::string("ThreatAnnouncFinal")));
}

// A number-less line is marked by its place in the list; the final line still plays after it.
TEST(Squad_Announcements, TheNumberlessLineDoesNotSwallowTheFinalLine)
{
    Announcements pa;
    // The first draw, 3, picks the fourth entry of the threat list, the one without a number. The
    // three zeros serve the other drawn lines at 300, 350 and 400 s; the closing line at 450 s
    // takes no draw, so the script ends exactly used up.
    ScriptedDrawSource script{3, 0, 0, 0};
    ScopedDrawSource scripted(Random::Shared(), script);
    const double arrival = pa.Now();
    pa.announcer->SquadArrives();
    pa.Pass(260.0);
    EXPECT_EQ(pa.Lines(arrival).back(), std::make_pair(250, std::string("ThreatAnnouncPossession")));
    // The place in the flag list is the two fixed lines plus the entry's index: 2 + 3 = 5.
    EXPECT_TRUE(pa.announcer->runned[5]);
    pa.Pass(300.0);
    EXPECT_EQ(pa.Lines(arrival).back(), std::make_pair(450, std::string("ThreatAnnouncFinal")));
    EXPECT_EQ(script.Remaining(), 0U);
}

TEST(Squad_Announcements, LinesAreSkippedInTheSilentRoomsButStillCountAsSpoken)
{
    for (const char* room : {"room2pd", "VYR860", "vyr1499dimension"}) {
        Announcements pa;
        pa.rig.hub->roomName = room;
        pa.announcer->SquadArrives();
        // 210 s takes in both fixed lines, at 100 s and 200 s, and stops short of the first threat
        // line at 250 s.
        pa.Pass(210.0);
        EXPECT_TRUE(pa.Lines(0.0).empty()) << room;
        EXPECT_TRUE(pa.announcer->runned[0]) << room;
        EXPECT_TRUE(pa.announcer->runned[1]) << room;
    }
}

TEST(Squad_Announcements, ARestoredGameResumesAfter50SecondsWithoutTheLinesSpoken)
{
    Announcements pa;
    pa.rig.hub->ntf_spawned = true;
    // Both fixed lines and the first threat line count as spoken. Three drawn lines and the
    // closing one remain, which at 50 s apart play at 50, 100, 150 and 200 s, four in all.
    pa.announcer->runned = {true, true, true, false, false, false};
    const double restored = pa.Now();
    pa.announcer->LoadSave();
    pa.Pass(400.0);
    const auto lines = pa.Lines(restored);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].first, 50);
    for (const auto& [at, clip] : lines) {
        EXPECT_NE(clip, "ThreatAnnounc1") << "spoken before the save";
        EXPECT_NE(clip, "AnnouncAfter1");
    }
    EXPECT_EQ(lines.back().second, "ThreatAnnouncFinal");
}

TEST(Squad_Announcements, NothingIsSaidBeforeTheSquadArrivesAndTheContainedLineCutsIn)
{
    Announcements pa;
    // Starting the announcer is not enough: without the arrival even the first fixed line, due
    // after 100 s, stays out for the whole 300 s.
    pa.announcer->StartNTF();
    pa.Pass(300.0);
    EXPECT_TRUE(pa.Lines(0.0).empty());
    pa.announcer->VYR173Captured();
    // No frame passes between the call and this check, so the containment line has to start inside
    // the call itself.
    EXPECT_EQ(pa.Lines(0.0).size(), 1U);
    EXPECT_EQ(pa.Lines(0.0).front().second, "Announc173Contain");
}

} // namespace
} // namespace facility
