/*
 * Drives the LoadSound component, which chooses a clip from the selected mod's sounds by slot type
 * and name, plays it through the AudioSource on its object and then removes itself. The fixture
 * fills the slots of LoadFiles::instance by hand. A test changes slots where needed, calls Start
 * to build a speaker and run one frame, and reads the outcome through Playing. The checkpoint type
 * is different: it hands a siren to a door and plays nothing.
 */
#include "game/content/LoadSound.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

class Content_LoadSound : public testing::Test {
protected:
    Content_LoadSound()
    {
        headless.engine().AddHooks(module);
        // The registry is never started here, so it neither fills the built-in table nor hops to the menu.
        GameObject& holder = headless.scenes().CreateObject("LoadFiles");
        // Switched off before the component is added, because a component added to an active
        // object could start.
        holder.SetActive(false);
        LoadFiles::instance = holder.AddComponent<LoadFiles>();
        // Some names contain others, such as "Fan" in "FanOff" and "FanOn", so the order within a
        // slot decides which clip is found.
        sounds().RoomAmbience = {Clip("Fan"), Clip("FanOff"), Clip("FanOn")};
        sounds().Music = {Clip("012"), Clip("012Golgotha"), Clip("Menu")};
        sounds().PocketDimensionSFX = {Clip("Enter"), Clip("Rumble")};
        sounds().IntroBangSFX = {Clip("Bang1"), Clip("Bang2")};
    }
    // The module is the last member and therefore destroyed first, before the engine. Its hooks
    // have to be taken out while it still exists.
    ~Content_LoadSound() override { headless.engine().RemoveHooks(module); }

    // Returns a reference into the shared instance, so a test's change to a slot is seen by the
    // next Start.
    GameModSounds& sounds() { return LoadFiles::instance->SelectedMod.sounds; }

    Handle<AudioClip> Clip(const std::string& name)
    {
        auto id = audio.CreateClip(name, PcmClip{1, 22050, std::vector<std::int16_t>(2205)});
        // The vector keeps every clip alive until the fixture goes; slots, sources and doors hold
        // only handles to them.
        clips.push_back(std::make_unique<AudioClip>(audio, *id, *audio.ClipInfo(*id)));
        return clips.back().get();
    }

    // An object with a silent source and a LoadSound, started by one frame.
    AudioSource& Start(int type, const std::string& name, bool door = false)
    {
        GameObject& object = headless.scenes().CreateObject("Speaker");
        // Kept inactive while it is put together, so LoadSound first runs with its source, type,
        // name and any door in place.
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        // With this off, a playing source can only be the work of LoadSound.
        source.playOnAwake = false;
        if (door) {
            // A siren that is already set lets the checkpoint test tell a replaced or cleared
            // handle from one left alone.
            object.AddComponent<DoorScript>().siren = Clip("OldSiren");
        }
        auto& load = object.AddComponent<LoadSound>();
        load.type = type;
        load.name = name;
        object.SetActive(true);
        headless.Step();
        EXPECT_EQ(object.GetComponent<LoadSound>(), nullptr) << "removes itself once it has acted";
        return source;
    }

    static std::string Playing(const AudioSource& source)
    {
        // Silence and a missing clip both give the empty text, which the tables below use for
        // "nothing plays".
        return source.isPlaying() && source.clip ? source.clip->name() : "";
    }

    NullAudioService audio;
    std::vector<std::unique_ptr<AudioClip>> clips;
    test::HeadlessEngine headless;
    AudioModule module{headless.scenes(), audio};
};

TEST_F(Content_LoadSound, PlaysTheFirstClipOfItsSlotContainingTheName)
{
    sounds().AlarmSFX = {Clip("Alarm"), Clip("Alarm3"), Clip("Alarm4")};
    struct Case {
        int type;
        const char* name;
        const char* playing;
    };
    // "012" is part of both "012" and "012Golgotha" and takes the first, while "Golgotha" finds
    // the second. Types 0 and 9 play nothing for "Fan", although RoomAmbience has such a clip.
    // "IntroScientistConversation" is silent because the fixture's IntroBangSFX holds no rumble.
    const Case cases[] = {
        {LoadSound::RoomAmbience, "FanOn", "FanOn"},
        {LoadSound::RoomAmbience, "Fan", "Fan"},
        {LoadSound::RoomAmbience, "Hiss", ""},
        {LoadSound::Music, "012", "012"},
        {LoadSound::Music, "Golgotha", "012Golgotha"},
        {LoadSound::Alarm, "Alarm4", "Alarm4"},
        {0, "Fan", ""},
        {9, "Fan", ""},
        // Two names play a rumble whatever the type.
        {0, "VYR106Rumble", "Rumble"},
        {LoadSound::Music, "IntroScientistConversation", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Playing(Start(c.type, c.name)), c.playing) << c.type << " " << c.name;
    }
}

TEST_F(Content_LoadSound, TheScientistConversationPlaysTheIntroRumbleOnlyWhenThereIsOne)
{
    // The one difference from the silent case in the table above. The "Rumble" in
    // PocketDimensionSFX was already there, so this name depends on IntroBangSFX alone.
    sounds().IntroBangSFX.push_back(Clip("Rumble.mp3"));
    EXPECT_EQ(Playing(Start(LoadSound::RoomAmbience, "IntroScientistConversation")), "Rumble.mp3");
}

TEST_F(Content_LoadSound, TheBreachAlarmIsTheLastClipNamedWhollyAlarm)
{
    struct Case {
        const char* extension;
        std::vector<std::string> alarms;
        const char* playing;
    };
    // The name must be "Alarm", bare or followed by the set extension. With ".mp3", the names
    // "Alarm.ogg", "Alarm.wav", "Alarm3.mp3" and "Alarms" all fail, and only "Alarm.mp3" plays.
    const Case cases[] = {
        {"mp3", {"Alarm", "Alarm3", "Alarm4"}, "Alarm"},
        {".mp3", {"Alarm.mp3", "Alarm3.mp3"}, "Alarm.mp3"},
        {".mp3", {"Alarm.ogg", "", "Alarm.mp3", "Alarm5.mp3"}, "Alarm.mp3"},
        {".mp3", {"Alarm.wav", "Alarms"}, ""},
        {".ogg", {"Alarm.mp3", "Alarm.ogg"}, "Alarm.ogg"},
    };
    for (const Case& c : cases) {
        LoadFiles::instance->fileExtensionAudio = c.extension;
        // Start adds to a shared slot list otherwise, and an alarm from an earlier case could
        // match in this one.
        sounds().AlarmSFX.clear();
        for (const std::string& name : c.alarms) {
            // An empty name becomes an empty entry in the slot, which the search has to pass over.
            sounds().AlarmSFX.push_back(name.empty() ? Handle<AudioClip>() : Clip(name));
        }
        EXPECT_EQ(Playing(Start(LoadSound::Alarm1, "")), c.playing) << c.alarms.front();
    }
}

TEST_F(Content_LoadSound, ACheckpointDoorGetsTheLockRoomSirenAndNothingPlays)
{
    sounds().LockRoomSiren = Clip("LockroomSiren");
    AudioSource& door = Start(LoadSound::Checkpoint, "");
    EXPECT_EQ(Playing(door), "");
    EXPECT_EQ(door.GetComponent<DoorScript>(), nullptr) << "this one was not a door: a warning, no crash";

    AudioSource& checkpoint = Start(LoadSound::Checkpoint, "", true);
    EXPECT_EQ(Playing(checkpoint), "");
    // The slot's handle has to replace the "OldSiren" that Start put on the door.
    EXPECT_EQ(checkpoint.GetComponent<DoorScript>()->siren, sounds().LockRoomSiren);

    // A pack without the siren file leaves the door without one.
    sounds().LockRoomSiren = {};
    // Start set "OldSiren" here too, so an empty handle shows that the empty slot was copied to
    // the door, not skipped.
    EXPECT_FALSE(Start(LoadSound::Checkpoint, "", true).GetComponent<DoorScript>()->siren);
}

} // namespace
} // namespace facility
