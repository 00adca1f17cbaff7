/*
 * Checks which clips a zone ambience starts for a given set of zone flags, and that it does so
 * once. The fixture wires a headless engine to an audio module over a null audio service, whose
 * record of Play calls is the evidence. The test sets the flags on the component, lets half a
 * second pass and compares the recorded calls, in order, with the expected list. The fixture does
 * not step the engine itself, so the flags are in place before the component's first frame.
 */
#include "game/facility/ZoneAmbient.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// A zone ambience with its two sources and a clip for each of its settings, every zone flag clear.
struct Ambience {
    test::HeadlessEngine headless;
    NullAudioService audio;
    // Built from the two members above, so it has to be declared after them; it is also destroyed
    // before them.
    AudioModule sound{headless.scenes(), audio};
    std::vector<std::unique_ptr<AudioClip>> clips;
    ZoneAmbient* zone = nullptr;

    Ambience()
    {
        headless.engine().AddHooks(sound);
        test::SceneBuilder build(headless.scenes());
        zone = &build.Object("ZoneAmbience").Add<ZoneAmbient>();
        zone->audios = build.Child("Loop").Add<AudioSource>();
        zone->audios->playOnAwake = false;
        zone->audio2 = build.Up().Child("Sting").Add<AudioSource>();
        zone->audio2->playOnAwake = false;
        // Each clip carries the name of its field, so an entry such as "Sting: ToZone2" shows both
        // the source and the field it came from.
        for (auto [field, name] : {std::pair{&zone->Zone1, "Zone1"},
                                   {&zone->Zone2, "Zone2"},
                                   {&zone->Zone3, "Zone3"},
                                   {&zone->ToZone2, "ToZone2"},
                                   {&zone->ToZone3, "ToZone3"}}) {
            *field = Clip(name);
        }
    }
    // The engine outlives the module, because members are destroyed in reverse order, so the hooks
    // have to come off first.
    ~Ambience() { headless.engine().RemoveHooks(sound); }
    Ambience(const Ambience&) = delete;
    Ambience& operator=(const Ambience&) = delete;

    Handle<AudioClip> Clip(const std::string& name)
    {
        StandInRecipe tone;
        tone.duration = 0.1F;
        clips.push_back(MakeStandInClip(audio, tone, name).value());
        return *clips.back();
    }

    // Every start of a source's clip: the source and the clip.
    [[nodiscard]] std::vector<std::string> Played() const
    {
        std::vector<std::string> played;
        for (const AudioCall& call : audio.CallsOf(AudioOp::Play)) {
            played.push_back(call.source + ": " + call.clip);
        }
        return played;
    }
};

TEST(Zone_Ambience, TheFirstZoneSetPlaysItsLoopAfterItsStingOnceInALife)
{
    struct Case {
        const char* name;
        bool lcz, hcz, ez;
        // Written to ToZoneplayed1 before the run; when true, the heavy sting is skipped and only
        // the loop is expected.
        bool stingPlayed;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"no zone set", false, false, false, false, {}},
        {"light containment has no sting", true, false, false, false, {"Loop: Zone1"}},
        {"heavy containment", false, true, false, false, {"Sting: ToZone2", "Loop: Zone2"}},
        {"heavy containment, its sting played", false, true, false, true, {"Loop: Zone2"}},
        {"entrance", false, false, true, false, {"Sting: ToZone3", "Loop: Zone3"}},
        {"light and heavy containment", true, true, false, false, {"Loop: Zone1"}},
        {"heavy containment and entrance", false, true, true, false, {"Sting: ToZone2", "Loop: Zone2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ambience ambience;
        ambience.zone->lcz = c.lcz;
        ambience.zone->hcz = c.hcz;
        ambience.zone->ez = c.ez;
        ambience.zone->ToZoneplayed1 = c.stingPlayed;
        // Half a second leaves room for the 0.1 s sting to end and the loop to start after it.
        ambience.headless.RunFor(0.5);
        EXPECT_EQ(ambience.Played(), c.played);
        EXPECT_EQ(ambience.zone->played, !c.played.empty());
        // Nothing has played yet in this case, so the once-in-a-life check below does not apply to
        // it.
        if (c.played.empty()) {
            continue;
        }
        EXPECT_TRUE(ambience.zone->audios->loop);
        // A fresh ambience with these flags would play ToZone3 and Zone3, so an unchanged list
        // shows that the first choice is final.
        ambience.zone->lcz = false;
        ambience.zone->ez = true;
        ambience.headless.RunFor(0.5);
        EXPECT_EQ(ambience.Played(), c.played) << "one ambience in its life";
    }
}

} // namespace
} // namespace facility
