/*
 * Drives a player's body through a zone border and checks the entry sound, the music, the hub's
 * PlayerZone and the delayed announcement. The fixture runs real trigger physics in a headless
 * engine, so a crossing is made by moving the body and letting a few frames pass. The border takes
 * its clips from the LoadFiles instance and shares its zone state with the tests through the hub.
 * Sounds are read back from the one-shot calls that the null audio service recorded, which pile up
 * over the whole life of a fixture.
 */
#include "game/facility/ZoneChanged.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/player/Health.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// A checkpoint's border volume at the origin, the hub, the music controller, the sound table's zone clips and the
// player's body, which starts outside the volume.
struct Checkpoint {
    test::HeadlessEngine headless;
    NullAudioService audio;
    AudioModule sound{headless.scenes(), audio};
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    test::SceneBuilder build{headless.scenes()};
    std::vector<std::unique_ptr<AudioClip>> clips;
    RoomTemplates* hub = nullptr;
    Ambience* music = nullptr;
    ZoneChanged* border = nullptr;
    GameObject* body = nullptr;

    Checkpoint()
    {
        headless.engine().AddHooks(physics);
        headless.engine().AddHooks(sound);
        hub = &build.Object("Hub").Add<RoomTemplates>();
        music = &build.Object("Music").Add<Ambience>();
        auto& content = build.Object("LoadFiles").Add<LoadFiles>();
        // The loader serves here as the holder of the sound table, filled by hand below, so it
        // stays disabled.
        content.SetEnabled(false);
        LoadFiles::instance = content;
        // The list starts at zone 2: border 2 plays the first entry and border 3 the second.
        // Borders 1 and 4 fall outside it and stay silent.
        content.SelectedMod.sounds.toZone = {Clip("toZone2"), Clip("toZone3")};
        content.SelectedMod.sounds.firstEnterToHCZ = Clip("firstEnterToHCZ");
        auto& box = build.Object("Border").Add<BoxCollider>();
        box.SetIsTrigger(true);
        // A cube of 4 around the origin reaches 2 units each way, so the body at x = 20 is well
        // clear of it.
        box.SetSize({4.0F, 4.0F, 4.0F});
        // Added to the current object, so the border sits on the same object as its trigger box.
        border = &build.Add<ZoneChanged>();
        body = &build.Object("Body").Tag("Player").At({20.0F, 0.0F, 0.0F}).current();
        build.Add<CharacterController>();
        build.Add<AudioSource>().playOnAwake = false;
        auto& health = build.Add<Health>();
        health.SetEnabled(false);
        Health::instance = health;
        // One step with the body still outside, before a test moves it in.
        headless.Step();
    }
    // Both modules are members that die before the engine, so their hooks are removed first, in
    // the reverse of the order they were added.
    ~Checkpoint()
    {
        headless.engine().RemoveHooks(sound);
        headless.engine().RemoveHooks(physics);
    }
    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;

    Handle<AudioClip> Clip(const std::string& name)
    {
        StandInRecipe tone;
        tone.duration = 0.1F;
        clips.push_back(MakeStandInClip(audio, tone, name).value());
        return *clips.back();
    }
    // Setting the position alone reports no contact; the 0.1 s that follows gives physics the
    // steps to notice the overlap.
    void Enter()
    {
        body->transform().SetPosition({0.0F, 0.0F, 0.0F});
        headless.RunFor(0.1);
    }
    void Leave()
    {
        body->transform().SetPosition({20.0F, 0.0F, 0.0F});
        headless.RunFor(0.1);
    }
    [[nodiscard]] std::vector<std::string> OneShots() const
    {
        std::vector<std::string> played;
        for (const AudioCall& call : audio.CallsOf(AudioOp::PlayOneShot)) {
            played.push_back(call.clip);
        }
        return played;
    }
};

TEST(Zone_Border, EnteringSwitchesMusicSoundAndZoneUnlessThePlayerIsThereAlready)
{
    struct Case {
        const char* name;
        int zone;
        int playerZone;
        std::vector<std::string> sounds;
        int zoneAfter;
    };
    // A player counts as already there when PlayerZone is one below the border's number: border 2
    // ignores a 1 and border 3 ignores a 2. A crossing stores the border's own number, so after
    // border 2 the value is 2, and crossing it again counts as a new entry.
    const Case cases[] = {
        {"light containment into the heavy border", 2, 0, {"toZone2"}, 2},
        {"already in heavy containment", 2, 1, {}, 1},
        {"back through the border just crossed", 2, 2, {"toZone2"}, 2},
        {"heavy containment into the entrance border", 3, 1, {"toZone3"}, 3},
        {"already in the entrance zone", 3, 2, {}, 2},
        {"a border of zone 1 has no entry sound", 1, 3, {}, 1},
        {"a border past the sound list", 4, 0, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Checkpoint checkpoint;
        checkpoint.border->zone = c.zone;
        checkpoint.hub->PlayerZone = c.playerZone;
        checkpoint.Enter();
        EXPECT_EQ(checkpoint.OneShots(), c.sounds);
        EXPECT_EQ(checkpoint.hub->PlayerZone, c.zoneAfter);
        // Enough to tell the cases apart, since an ignored entry leaves PlayerZone one below the
        // border's number. Music is then expected to remain empty.
        const bool changed = c.zoneAfter == c.zone;
        EXPECT_EQ(checkpoint.music->play, changed ? "zone" + std::to_string(c.zone) : "");
    }
}

// Leaving the heavy border schedules the announcement 5 to 20 s later; it plays once, and only once the player
// is in a heavy-containment room.
TEST(Zone_Border, TheHeavyZoneIsAnnouncedOnceAfterTheBorderIsLeft)
{
    Checkpoint checkpoint;
    checkpoint.border->zone = 2;
    checkpoint.hub->PlayerZone = 0;
    checkpoint.Enter();
    // The border draws its delay from the shared generator. Seeding it just before the body leaves
    // and repeating the draw on a second generator with the same seed predicts that delay; another
    // draw in between would break the match.
    Random::InitState(9);
    Pcg32 expected(9);
    const float delay = expected.Range(5.0F, 20.0F);
    checkpoint.Leave();
    checkpoint.hub->PlayerZone = 1; // the first heavy-containment room is entered
    const auto announcements = [&checkpoint] {
        int count = 0;
        for (const std::string& clip : checkpoint.OneShots()) {
            count += clip == "firstEnterToHCZ" ? 1 : 0;
        }
        return count;
    };

    // Leave has already run 0.1 s. For a delay of 12 s this stops about 11.9 s after the move, and
    // the next run ends at about 12.2 s, so the announcement is bracketed closely.
    checkpoint.headless.RunFor(delay - 0.2);
    EXPECT_EQ(announcements(), 0);
    checkpoint.headless.RunFor(0.3);
    EXPECT_EQ(announcements(), 1);
    EXPECT_TRUE(checkpoint.hub->toZone2);

    checkpoint.Enter();
    checkpoint.Leave();
    // Longer than the greatest delay of 20 s, so a second announcement would have shown up by now.
    // The count covers the whole life of the fixture and therefore stays at 1.
    checkpoint.headless.RunFor(25.0);
    EXPECT_EQ(announcements(), 1);
}

} // namespace
} // namespace facility
