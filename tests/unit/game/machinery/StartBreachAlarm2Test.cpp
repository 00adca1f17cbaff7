/*
 * Checks the start room's alarm: a loop that sounds at once and a chain of voices that begins two
 * seconds later, each voice waiting for the one before to end. The loop clip is chosen by name as
 * the object wakes, Play starts both parts, and the component removes itself and its sources after
 * the last voice. A player entering the trigger volume ends only the loop. The Alarm rig sets the
 * voice lengths, and with them every moment the tests check.
 */
#include "game/machinery/StartBreachAlarm2.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/player/ScreenShake.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// The start room's alarm at the origin in its trigger volume, with a voice source and a loop source below it; the
// voices last 1, 2.5 and 1 s, the second one shakes; the player's camera shake.
struct Alarm : test::PanelRig {
    StartBreachAlarm2* alarm = nullptr;
    AudioSource* voice = nullptr;
    AudioSource* loop = nullptr;
    ScreenShake* shake = nullptr;

    explicit Alarm(const std::vector<std::string>& loops = {"Alarm", "Alarm3"})
    {
        // These lengths place the voices at 2, 3 and 5.5 s after Play, and the end of the alarm at
        // 6.5 s.
        sounds().Alarm2SFX = {Clip("Alarm2_1", 1.0F), Clip("Alarm2_8", 2.5F), Clip("Alarm2_9", 1.0F)};
        sounds().AlarmSFX = Clips(loops);
        shake = &body->AddComponent<ScreenShake>();
        shake->SetEnabled(false);
        // Hidden while it is put together, so that it wakes with its sources set, as a template's copy does.
        GameObject& object = scenes.CreateObject("BreachAlarm");
        object.SetActive(false);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({2.0F, 2.0F, 2.0F});
        voice = &scenes.CreateObject("Voice", &object.transform()).AddComponent<AudioSource>();
        loop = &scenes.CreateObject("Loop", &object.transform()).AddComponent<AudioSource>();
        voice->playOnAwake = false;
        loop->playOnAwake = false;
        alarm = &object.AddComponent<StartBreachAlarm2>();
        alarm->source = *voice;
        alarm->alarmSource = *loop;
        object.SetActive(true);
        engine.Step();
    }
};

TEST(Breach_Alarm, TheLoopIsTheLastClipNamedAlarmWithOrWithoutTheAudioExtension)
{
    struct Case {
        const char* name;
        std::vector<std::string> loops;
        std::string extension;
        std::string clip;
    };
    // "Alarm.ogg" matches although the extension is "mp3", and it wins because it comes after
    // "Alarm". "Alarm3" and "Alarms" merely begin the same way, so the source is left without a
    // clip.
    const Case cases[] = {
        {"the built-in name", {"Alarm", "Alarm3"}, "mp3", "Alarm"},
        {"the last match wins", {"Alarm", "Alarm.ogg", "Alarm4"}, "mp3", "Alarm.ogg"},
        {"a pack's extension", {"Alarm3", "Alarm.mp3"}, ".mp3", "Alarm.mp3"},
        {"no part-name matches", {"Alarm3", "Alarms"}, ".mp3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PanelRig rig;
        rig.content->fileExtensionAudio = c.extension;
        rig.sounds().AlarmSFX = rig.Clips(c.loops);
        GameObject& object = rig.scenes.CreateObject("BreachAlarm");
        object.SetActive(false);
        auto& loop = object.AddComponent<AudioSource>();
        object.AddComponent<StartBreachAlarm2>().alarmSource = loop;
        // The extension and the table are filled in before this, and no frame runs after it: the
        // clip has to be chosen while the object wakes.
        object.SetActive(true);
        EXPECT_EQ(loop.clip ? loop.clip->name() : "", c.clip);
    }
}

TEST(Breach_Alarm, TheVoicesFollowInOrderTwoSecondsAfterTheBreachAndTheAlarmRemovesItselfAfterTheLast)
{
    Alarm rig;
    rig.alarm->Play();
    rig.engine.Step();
    EXPECT_EQ(rig.Plays(), std::vector<std::string>{"Alarm"});
    rig.engine.RunFor(1.9);
    EXPECT_TRUE(rig.OneShots().empty());
    // Passes the 2 s mark; the later waits likewise stop about 0.1 s after each voice is due, at
    // 3.1 and 5.6 s.
    rig.engine.RunFor(0.2);
    EXPECT_EQ(rig.OneShots(), std::vector<std::string>{"Alarm2_1"});
    rig.engine.RunFor(1.0);
    EXPECT_EQ(rig.OneShots(), (std::vector<std::string>{"Alarm2_1", "Alarm2_8"}));
    rig.engine.RunFor(2.5);
    EXPECT_EQ(rig.OneShots(), (std::vector<std::string>{"Alarm2_1", "Alarm2_8", "Alarm2_9"}));
    EXPECT_EQ(rig.scenes.Find("BreachAlarm")->GetComponent<StartBreachAlarm2>(), rig.alarm);
    // At 5.6 s the alarm was still there; by 6.7 s the last voice has ended and the alarm is gone,
    // while its object remains.
    rig.engine.RunFor(1.1);
    const GameObject* object = rig.scenes.Find("BreachAlarm");
    EXPECT_EQ(object->GetComponent<StartBreachAlarm2>(), nullptr);
    EXPECT_EQ(object->GetComponentInChildren<AudioSource>(true), nullptr) << "both sources went with it";
}

TEST(Breach_Alarm, TheShakingVoiceShakesTheCameraHardForItsLengthAfterOnePointEightSeconds)
{
    Alarm rig;
    rig.alarm->Play();
    // The second voice starts at 3 s and its shake comes 1.8 s later, at 4.8 s, so the checks fall
    // at 4.7 and 4.9 s.
    rig.engine.RunFor(3.0 + 1.7);
    EXPECT_EQ(rig.shake->shakeAmount, 0.0F);
    rig.engine.RunFor(0.2);
    EXPECT_EQ(rig.shake->startAmount, 10.0F);
    EXPECT_NEAR(rig.shake->startDuration, 2.5F, 0.01F);
}

TEST(Breach_Alarm, ThePlayerInTheVolumeSilencesTheLoopWhileTheVoicesGoOn)
{
    Alarm rig;
    rig.alarm->Play();
    rig.engine.RunFor(2.1);
    // The first voice has already begun here, so the entry comes in the middle of the chain.
    rig.MoveBody({0.0F, 0.0F, 0.0F});
    EXPECT_FALSE(rig.alarm->alarmSource) << "the loop's source is gone";
    // Runs past 5.5 s, when the third voice is due, so a chain cut short by the entry would show.
    rig.engine.RunFor(4.0);
    EXPECT_EQ(rig.OneShots(), (std::vector<std::string>{"Alarm2_1", "Alarm2_8", "Alarm2_9"}));
}

TEST(Breach_Alarm, WithoutVoicesTheAlarmEndsWhenTheChainWouldBegin)
{
    Alarm rig;
    // Emptied after waking but before Play, so with nothing to say the alarm removes itself at the
    // 2 s mark.
    rig.alarm->Alarm2.clear();
    rig.alarm->Play();
    rig.engine.RunFor(2.1);
    EXPECT_EQ(rig.scenes.Find("BreachAlarm")->GetComponent<StartBreachAlarm2>(), nullptr);
}

} // namespace
} // namespace facility
