/*
 * Exercises the player's blood loss, injuries and death through a Health component running in a
 * headless player rig. Most tests write the vital values directly, trigger one hit, shot, tick or
 * stretch of simulated time, then read back the values, the hub text and the recorded death
 * screens. Gunfire draws from scripted random numbers, so each test chooses the outcome of its own
 * shots. The last tests leave the shared fixture and build their own rigs, because they add audio
 * hooks or content folders before the first frame runs.
 */
#include "game/player/Health.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/gameflow/GM.hpp"
#include "game/machinery/Ambience.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/unit/game/content/RunningPack.hpp"
#include "tests/unit/game/player/PlayerPartDoubles.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

class Vitals_Health : public testing::Test {
protected:
    void SetUp() override { rig.Frame(); }

    [[nodiscard]] int DeathScreens() const { return static_cast<int>(screen.shown.size()); }

    // Has to stay the first member: health and screen are references into this rig, and members
    // are initialised in the order they are declared.
    test::PlayerRig rig;
    Health& health = *rig.health;
    test::RecordingDeathScreen& screen =
        rig.headless.scenes().CreateObject("DieScreen").AddComponent<test::RecordingDeathScreen>();
};

TEST_F(Vitals_Health, ADroppedBloodDecalShowsThePacksPictureOfItsName)
{
    // The pack holds a picture for blooddrop1 only, so the second name in the loop has to fall
    // back to the built-in picture.
    test::RunningPack pack(rig.headless, {"blooddrop1.png"});
    GameObject& drop = rig.headless.scenes().CreateTemplate("BloodDrop");
    drop.AddComponent<SpriteRenderer>();
    health.bloodDropSpawn = drop;
    health.bloodDropTransform = rig.body->transform();
    for (const char* sprite : {"blooddrop1", "blooddrop2"}) {
        health.dropDecal(sprite);
        // Decals from earlier passes stay in the scene, so the check reads the last renderer found
        // as the one just laid.
        const std::vector<SpriteRenderer*> laid = rig.headless.scenes().FindObjectsOfType<SpriteRenderer>();
        ASSERT_FALSE(laid.empty());
        // The std::string makes this a comparison of characters; two plain char pointers would
        // compare addresses.
        const SpriteId expected = sprite == std::string("blooddrop1") ? pack.Pack("blooddrop1") : pack.BuiltIn(sprite);
        EXPECT_EQ(laid.back()->spriteId(), expected) << sprite;
    }
}

TEST_F(Vitals_Health, OneTickHealsBleedsAndWarnsAsTheValuesSay)
{
    struct Case {
        const char* name;
        float bloodloss, injuries, healTimer;
        bool noBloodDrop;
        float bloodlossAfter, injuriesAfter;
        bool warned;
    };
    // A tick heals first, bleeds second and checks the 60 mark last. In the fourth case the
    // syringe moves 0.15, giving blood loss 10.15 and injuries 2.85; bleeding then adds a tenth of
    // the lowered injuries, 0.285, which makes 10.435. In the fifth case 99.9 + 0.15 is held at
    // 100, and 0.35 injuries are too few to bleed.
    const Case cases[] = {
        {"below one injury point nothing bleeds", 0.0F, 0.99F, 0.0F, false, 0.0F, 0.99F, false},
        {"the first bleeding tick starts at 1 and adds a tenth", 0.0F, 1.0F, 0.0F, false, 1.1F, 1.0F, false},
        {"bleeding adds a tenth of the injuries", 10.0F, 2.0F, 0.0F, false, 10.2F, 2.0F, false},
        {"a syringe raises blood loss and lowers injuries first", 10.0F, 3.0F, 30.0F, false, 10.435F, 2.85F, false},
        {"the syringe never takes blood loss past 100", 99.9F, 0.5F, 5.0F, false, 100.0F, 0.35F, false},
        {"crossing 60 by bleeding warns and jumps to 62", 59.95F, 1.0F, 0.0F, false, 62.0F, 1.0F, true},
        {"crossing 60 without blood neither warns nor jumps", 59.95F, 1.0F, 0.0F, true, 60.05F, 1.0F, false},
    };
    for (const Case& c : cases) {
        // All cases share one player, so text and crouch are cleared each time. Otherwise the
        // warning of the sixth case would still be showing when the seventh expects none.
        rig.hub->ShowText("");
        health.Bloodloss = c.bloodloss;
        health.Injuries = c.injuries;
        health.HealTimer = c.healTimer;
        health.noBloodDrop = c.noBloodDrop;
        rig.motion->crouch = false;
        health.HealthUpdate();
        EXPECT_NEAR(health.Bloodloss, c.bloodlossAfter, 1e-4) << c.name;
        EXPECT_NEAR(health.Injuries, c.injuriesAfter, 1e-4) << c.name;
        EXPECT_EQ(rig.hub->ShownText() == "game.health.a1", c.warned) << c.name;
        // Crouching follows the blood loss itself and not the warning: the last case ends at 60.05
        // with no message and still has to crouch.
        EXPECT_EQ(rig.motion->crouch, health.Bloodloss >= 60.0F) << c.name << ": forced crouch";
        // Both formulas use the values left after the tick. For the case that ends at 62 with 1
        // injury, the blur is 62 / 108.695 + 0.1, about 0.67, and the angle is 62 / 25 + 2 = 4.48.
        EXPECT_NEAR(health.blurAmount, health.Bloodloss / 108.695F + health.Injuries * 0.1F, 1e-5) << c.name;
        EXPECT_NEAR(rig.motion->addAngle, health.Bloodloss / 25.0F + health.Injuries * 2.0F, 1e-5) << c.name;
    }
}

TEST_F(Vitals_Health, TheTickRunsEveryHalfSecondAndASyringeEndsWithNoInjuries)
{
    health.Bloodloss = 10.0F;
    health.Injuries = 3.0F;
    health.HealTimer = 30.0F;
    // At two ticks a second, 30 seconds hold 60 ticks; the extra 0.1 makes sure the last one has
    // run.
    rig.RunFor(30.1);
    EXPECT_FLOAT_EQ(health.Injuries, 0.0F);
    EXPECT_LE(health.HealTimer, 0.0F);
    // 60 ticks of 0.15 make 19; the bleeding before the injuries fell below 1 comes on top.
    EXPECT_GT(health.Bloodloss, 19.0F);
    // The upper bound is loose on purpose of rounding and tick order: injuries stay at 1 or more
    // for 13 ticks (3 down to 1.05), which adds about 2.5 by bleeding, so the expected end is near
    // 21.5.
    EXPECT_LT(health.Bloodloss, 30.0F);
}

TEST_F(Vitals_Health, AFatalHitRunsOneDeathSequenceAndTheScreenShowsTheLatestMessage4SecondsLater)
{
    health.ChangeHealth(9999.0F, "killed");
    EXPECT_TRUE(health.dying());
    EXPECT_TRUE(rig.motion->death);
    EXPECT_FLOAT_EQ(rig.blur->blurAmount, 0.92F);
    // Injuries grow by a tenth of the damage, so 9999 gives 999.9.
    EXPECT_FLOAT_EQ(health.Injuries, 999.9F);

    rig.RunFor(1.0);
    const float fallAfterOneSecond = rig.motion->deathAngle;
    // The second hit lands one second into the sequence. It may replace the message, but the fall
    // and the countdown have to go on from the first hit.
    health.ChangeHealthWithoutBlood(9999.0F, "killed again");
    EXPECT_EQ(rig.motion->deathAngle, fallAfterOneSecond) << "a second fatal hit does not restart the fall";
    EXPECT_EQ(health.deathMSG, "killed again");

    // This reaches 3.9 s after the first hit, and the next step reaches 4.1 s. A countdown
    // restarted by the second hit would end at 5 s and fail the check that follows.
    rig.RunFor(2.9);
    EXPECT_EQ(DeathScreens(), 0);
    rig.RunFor(0.2);
    ASSERT_EQ(DeathScreens(), 1);
    EXPECT_EQ(screen.shown.front(), "killed again");
    rig.RunFor(5.0);
    EXPECT_EQ(DeathScreens(), 1) << "the bleeding ticks past 100 start no second sequence";
}

TEST_F(Vitals_Health, AfterComingBackBelow100TheNextFatalHitDiesAgain)
{
    health.ChangeHealth(9999.0F, "first");
    // Lets the first sequence finish and show its screen, so the total of two at the end counts
    // one screen for each death.
    rig.RunFor(4.1);
    health.Bloodloss = 0.0F;
    health.Injuries = 0.0F;
    rig.motion->Return();
    // The dying state is cleared by a health check that finds the values below the fatal mark, so
    // both values have to be reset before this call.
    health.CheckHealth("");
    EXPECT_FALSE(health.dying());
    health.ChangeHealth(200.0F, "second");
    rig.RunFor(4.1);
    EXPECT_EQ(DeathScreens(), 2);
}

TEST_F(Vitals_Health, GodmodeTakesNoDamageButBleedingGoesOnAndKillsOnceItIsOff)
{
    health.godmode = true;
    health.ChangeHealth(9999.0F, "ignored");
    EXPECT_EQ(health.Bloodloss, 0.0F);
    EXPECT_EQ(health.deathMSG, "");

    health.Bloodloss = 99.0F;
    health.Injuries = 20.0F;
    health.noBloodDrop = true;
    // Bleeding adds a tenth of 20, taking 99 to 101. That is past the fatal mark, yet godmode
    // holds back the death.
    health.HealthUpdate();
    EXPECT_GT(health.Bloodloss, 100.0F);
    EXPECT_FALSE(health.dying());

    health.godmode = false;
    // No new hit is needed: the next tick finds the blood loss still above 100 and starts the
    // death.
    health.HealthUpdate();
    EXPECT_TRUE(health.dying());
    EXPECT_EQ(health.deathMSG, "") << "a death by bleeding shows an empty message";
}

TEST_F(Vitals_Health, GunfireWoundsByTheDrawnOutcomeAndCapsInjuriesAt4)
{
    struct Case {
        const char* name;
        float injuries;
        std::vector<ScriptedDraw> draws; // hit, outcome, wound size[, kill roll]
        const char* message;
        int staminaAfter;
        bool dead;
        float injuriesAfter;
    };
    // The fourth draw, the kill roll, is listed only for the heavy hits on a player who already
    // has 4 injuries. There a wound of 1.2 would make 5.2, and the cap brings it back to 4 whether
    // or not the roll kills.
    const Case cases[] = {
        {"a graze empties the sprint meter", 0.0F, {0.5F, 3, 0.3F}, "game.shoot.msg1", 0, false, 0.3F},
        {"a body hit keeps the meter", 0.0F, {0.5F, 6, 1.0F}, "game.shoot.msg2", 19, false, 1.0F},
        {"a heavy hit on 4 injuries kills on one roll in two",
         4.0F,
         {0.5F, 8, 1.2F, 1},
         "game.shoot.msg4",
         0,
         true,
         4.0F},
        {"and survives on the other, left at exactly 4", 4.0F, {0.5F, 8, 1.6F, 2}, "game.shoot.msg4", 0, false, 4.0F},
    };
    for (const Case& c : cases) {
        // The third case ends with fatal blood loss, so it is reset here; a value of 100 or more
        // afterwards can only come from this case's own shot.
        health.Bloodloss = 0.0F;
        health.Injuries = c.injuries;
        rig.stamina->m = 19;
        ScriptedDrawSource draws{};
        for (const ScriptedDraw& draw : c.draws) {
            draws.Push(draw);
        }
        // Declared after draws so that it is destroyed first, while the source it draws from still
        // exists.
        ScopedDrawSource scripted(Random::Shared(), draws);
        health.Shoot(1.0F, 0, false, "shot");
        // Nothing left over means the shot made exactly the listed number of rolls, so a roll
        // added to or removed from the sequence shows up here.
        EXPECT_EQ(draws.Remaining(), 0U) << c.name;
        EXPECT_EQ(rig.hub->ShownText(), c.message) << c.name;
        EXPECT_EQ(rig.stamina->m, c.staminaAfter) << c.name;
        EXPECT_EQ(health.Bloodloss >= 100.0F, c.dead) << c.name;
        EXPECT_FLOAT_EQ(health.Injuries, c.injuriesAfter) << c.name;
        EXPECT_EQ(health.deathMSG, "shot") << c.name;
    }
    EXPECT_GT(rig.shake->shakeAmount, 0.0F) << "every hit shakes the camera";
}

TEST_F(Vitals_Health, WhatThePlayerWearsChoosesTheWoundAndStopsTheBleeding)
{
    auto& worn = rig.headless.scenes().CreateObject("ItemsStatus").AddComponent<test::WornEquipmentDouble>();
    worn.vest = 2;
    ScriptedDrawSource draws{0.5F, 5, 0.3F};
    ScopedDrawSource scripted(Random::Shared(), draws);
    health.Shoot(1.0F, 0, false, "shot");
    EXPECT_EQ(rig.hub->ShownText(), "game.shoot.msg6") << "the vest turns the hit into a graze";

    worn.wears427 = true;
    // Overwrites what the shot left behind. With 2 injuries and nothing worn, this tick would end
    // at 10.2.
    health.Bloodloss = 10.0F;
    health.Injuries = 2.0F;
    health.noBloodDrop = true;
    health.HealthUpdate();
    EXPECT_FLOAT_EQ(health.Bloodloss, 10.0F) << "VYR-427 stops the bleeding";
}

TEST_F(Vitals_Health, AMissChangesNothingAndAnInstantKillDiesBeforeItsShotIsRolled)
{
    // One hit roll for each of the two shots. A roll of 0.6 misses at a chance of 0.5, and misses
    // again at a chance of 0.
    ScriptedDrawSource draws{0.6F, 0.6F};
    ScopedDrawSource scripted(Random::Shared(), draws);
    health.Shoot(0.5F, 3, false, "missed");
    EXPECT_EQ(health.Injuries, 0.0F);
    EXPECT_EQ(health.deathMSG, "");

    // The kill flag works apart from the hit roll: the player dies with the given message although
    // the shot itself cannot land.
    health.Shoot(0.0F, 0, true, "executed");
    EXPECT_TRUE(health.dying());
    EXPECT_EQ(health.deathMSG, "executed");
    EXPECT_EQ(health.Injuries, 0.0F) << "the roll missed, so no wound";
}

} // namespace
} // namespace facility

namespace facility {
namespace {

// The capture by the VYR-106 entity: the looping music stops as the player lands in the pocket dimension, 5 s
// after the catch, and is asked for the dimension's track when the black screen ends, 10.5 s after it.
TEST(Vitals_PocketDimension, TheCaptureStopsTheMusicAndAsksForTheDimensionsTrackOnArrival)
{
    NullAudioService audio;
    test::PlayerRig rig;
    AudioModule sound{rig.headless.scenes(), audio};
    rig.headless.engine().AddHooks(sound);
    GameObject& holder = rig.headless.scenes().CreateObject("Music");
    auto& music = holder.AddComponent<Ambience>();
    auto& source = holder.AddComponent<AudioSource>();
    source.playOnAwake = false;
    StandInRecipe tone;
    tone.duration = 1.0F;
    const auto track = MakeStandInClip(audio, tone, "zone1").value();
    rig.Frame();
    source.clip = *track;
    source.Play();

    rig.health->TeleportToPD();
    // The checks sit 0.1 s either side of the 5 s mark, at 4.9 and 5.1. The last run ends at 10.6,
    // just after the black screen.
    rig.RunFor(4.9);
    EXPECT_TRUE(source.isPlaying());
    rig.RunFor(0.2);
    EXPECT_FALSE(source.isPlaying()) << "the music stops on entering the pocket dimension";
    EXPECT_EQ(music.play, "");
    rig.RunFor(5.5);
    EXPECT_EQ(music.play, "pd");
    // The module is declared after the rig and so is destroyed before it. Without this call the
    // engine would be left with hooks to a module that is gone.
    rig.headless.engine().RemoveHooks(sound);
}

TEST(Vitals_HardestDeath, DeletesOnlyTheCurrentSave)
{
    struct Case {
        bool hard;
        std::string saveName;
        std::vector<std::string> left;
    };
    // Saving as run1 or run1.sav names the same pair, run1.sav and its .bak. The file run1 without
    // an extension and the similarly named run10 files have to survive. A name that leads out of
    // the folder, such as ../run1, deletes nothing.
    const std::vector<Case> cases = {
        {.hard = true, .saveName = "run1", .left = {"run1", "run10.sav", "run10.sav.bak"}},
        {.hard = true, .saveName = "run1.sav", .left = {"run1", "run10.sav", "run10.sav.bak"}},
        {.hard = true,
         .saveName = "../run1",
         .left = {"run1", "run1.sav", "run1.sav.bak", "run10.sav", "run10.sav.bak"}},
        {.hard = false, .saveName = "run1", .left = {"run1", "run1.sav", "run1.sav.bak", "run10.sav", "run10.sav.bak"}},
    };
    for (const Case& run : cases) {
        // A new folder for each case, because the deletions of one case would spoil the starting
        // files of the next.
        test::TempFolder persistent;
        for (const char* file :
             {"saves/run1.sav", "saves/run1.sav.bak", "saves/run10.sav", "saves/run10.sav.bak", "saves/run1"}) {
            persistent.Write(file, "saved");
        }
        ContentFolders folders{.builtIn = {}, .persistent = persistent.path()};
        test::PlayerRig player;
        // The folders are provided before the first frame and declared before the player, so they
        // outlast the engine that uses them.
        player.headless.engine().services().Provide(folders);
        SceneManager& scenes = player.headless.scenes();
        scenes.CreateObject("GM").AddComponent<GM>().hard = run.hard;
        scenes.CreateObject("SaveLoad").AddComponent<test::RecordingSavedGames>().name = run.saveName;
        player.Frame();

        player.health->ChangeHealth(9999.0F, "killed");
        // No time is run between the hit and this listing, so the files have to be gone as soon as
        // the fatal hit returns, not when the death screen appears.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(persistent / "saves")) {
            left.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to match the sorted
        // lists in the cases.
        std::ranges::sort(left);
        EXPECT_EQ(left, run.left) << run.saveName << (run.hard ? " on the hardest" : " on another difficulty");
    }
}

TEST(Vitals_HardestDeath, MakesTheMissingSavesFolder)
{
    // Starts empty, with no saves folder, so the death itself has to create it.
    test::TempFolder persistent;
    ContentFolders folders{.builtIn = {}, .persistent = persistent.path()};
    test::PlayerRig rig;
    rig.headless.engine().services().Provide(folders);
    rig.headless.scenes().CreateObject("GM").AddComponent<GM>().hard = true;
    rig.Frame();
    rig.health->ChangeHealth(9999.0F, "killed");
    EXPECT_TRUE(std::filesystem::is_directory(persistent / "saves"));
}

} // namespace
} // namespace facility
