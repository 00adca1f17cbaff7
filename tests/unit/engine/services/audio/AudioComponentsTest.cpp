/*
 * Runs the audio components in a headless engine and reads the results from the null audio
 * service. A test changes fields on a source or listener, steps the engine so the module passes
 * them on, then looks at the calls and settings the service recorded. Starting, pausing and
 * stopping act at once, while field and position changes are checked after a step. The engine's
 * clock drives playback, so running it past the clip's half second ends a sound that does not
 * loop.
 */
#include "engine/services/audio/AudioComponents.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

// A headless engine with the null audio service installed as the app installs the real one.
class Audio_Components : public ::testing::Test {
protected:
    // The hooks go in before a test makes its first object, so the module is stepped with the
    // engine from the start. The clip lasts 0.5 s, and the run times in the tests are chosen
    // around that length.
    Audio_Components()
    {
        engine.engine().AddHooks(module);
        StandInRecipe tone;
        tone.duration = 0.5F;
        clip = MakeStandInClip(audio, tone, "Alarm").value();
    }
    // The module is destroyed before the engine, because members go in reverse order, so its hooks
    // are taken out while both still exist.
    ~Audio_Components() override { engine.engine().RemoveHooks(module); }

    // A source on a new object made inactive first, so its fields are set before it wakes.
    AudioSource& SourceOn(const std::string& objectName, bool activate = true)
    {
        GameObject& object = engine.scenes().CreateObject(objectName);
        // With the object active, adding the component would wake it with no clip set. Callers
        // that need other fields set before the first activation pass false for activate and
        // switch the object on themselves.
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = *clip;
        object.SetActive(activate);
        return source;
    }
    // Counts starts of the main clip only; one-shots are recorded under their own operation.
    int Plays() const { return static_cast<int>(audio.CallsOf(AudioOp::Play).size()); }

    HeadlessEngine engine;
    NullAudioService audio;
    // The module holds on to the scenes and the service, so it is declared after both. The clip
    // comes last and is destroyed first, since letting it go frees its sound in the service.
    AudioModule module{engine.scenes(), audio};
    std::unique_ptr<AudioClip> clip;
};

TEST_F(Audio_Components, PlayOnAwakeActsOnTheFirstActivationOnly)
{
    AudioSource& source = SourceOn("Radio");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Plays(), 1);

    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying()) << "an object that goes inactive stops its sound";
    source.gameObject().SetActive(true);
    source.SetEnabled(false);
    source.SetEnabled(true);
    // The step gives a late start the chance to show up before the checks.
    engine.Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Plays(), 1) << "neither reactivation nor enabling starts the source again";

    // The same first activation with playOnAwake off shows that the flag, and not the activation
    // alone, starts the sound.
    AudioSource& quiet = SourceOn("Quiet", false);
    quiet.playOnAwake = false;
    quiet.gameObject().SetActive(true);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(Audio_Components, ALoopThatWasPlayingStartsAgainWhenItsObjectIsBack)
{
    AudioSource& ambience = SourceOn("Ambience", false);
    ambience.loop = true;
    ambience.gameObject().SetActive(true);
    ASSERT_TRUE(ambience.isPlaying());

    ambience.gameObject().SetActive(false);
    EXPECT_FALSE(ambience.isPlaying());
    ambience.gameObject().SetActive(true);
    EXPECT_TRUE(ambience.isPlaying()) << "a culled room's ambience is heard again when the room is back";
    // One start came from the first activation and one from the return, unlike the source without
    // a loop above, which stays at one.
    EXPECT_EQ(Plays(), 2);

    // Stop comes before the object goes inactive, so there is no playing loop to bring back on the
    // next activation.
    ambience.Stop();
    ambience.gameObject().SetActive(false);
    ambience.gameObject().SetActive(true);
    EXPECT_FALSE(ambience.isPlaying()) << "a loop stopped on purpose stays stopped";
}

TEST_F(Audio_Components, CopiesOfATemplatePlayOnTheirOwnFirstActivation)
{
    GameObject& siren = engine.scenes().CreateTemplate("Siren");
    // The template gets its clip without making a sound: the first recorded play below carries the
    // copy's name.
    siren.AddComponent<AudioSource>().clip = *clip;
    GameObject& copy = engine.scenes().Instantiate(siren);
    EXPECT_TRUE(copy.GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(audio.CallsOf(AudioOp::Play).front().source, "Siren(Clone)");
}

TEST_F(Audio_Components, UnPauseResumesOnlyAPausedSource)
{
    AudioSource& source = SourceOn("Radio");
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // One second is twice the clip's length, so the source could not resume if paused time were
    // counted.
    engine.RunFor(1.0);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying()) << "paused time does not count toward the clip's end";

    source.Stop();
    source.UnPause();
    engine.Step();
    EXPECT_FALSE(source.isPlaying()) << "a stopped source stays stopped";

    // The volume given here is recorded as it is because the source's own volume was left alone.
    source.PlayOneShot(*clip, 0.5F);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(audio.CallsOf(AudioOp::PlayOneShot).back().volume, 0.5F);
    EXPECT_EQ(audio.SourceSettings(source.sourceId())->clip, clip->id()) << "a one-shot leaves the clip as it was";
}

TEST_F(Audio_Components, SoundRunsOnRealTimeWhateverTheTimeScale)
{
    AudioSource& source = SourceOn("Radio");
    engine.time().SetTimeScale(0.0F);
    // 0.4 s is inside the 0.5 s clip and the next 0.2 s brings the total to 0.6 s, past its end.
    // With the time scale at zero, only real time can have ended it.
    engine.RunFor(0.4);
    EXPECT_TRUE(source.isPlaying());
    engine.RunFor(0.2);
    EXPECT_FALSE(source.isPlaying()) << "the half-second clip ended on real time";
}

TEST_F(Audio_Components, ASpatialSourceFollowsItsObjectAndFieldsReachTheService)
{
    AudioSource& source = SourceOn("Guard", false);
    // These fields and the position are set while the object is inactive, so the very first Play
    // must already carry them.
    source.spatial = true;
    source.maxDistance = 10.0F;
    source.gameObject().transform().SetPosition({1.0F, 2.0F, 3.0F});
    source.gameObject().SetActive(true);
    ASSERT_EQ(audio.CallsOf(AudioOp::Play).size(), 1U);
    EXPECT_EQ(audio.CallsOf(AudioOp::Play).front().position, Vector3(1.0F, 2.0F, 3.0F)) << "placed before it starts";

    // Changes made while the sound is playing are plain field writes, and the step is what carries
    // them to the service.
    source.gameObject().transform().SetPosition({-4.0F, 0.0F, 8.0F});
    source.volume = 0.25F;
    source.loop = true;
    engine.Step();
    const auto settings = audio.SourceSettings(source.sourceId());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->position, Vector3(-4.0F, 0.0F, 8.0F));
    EXPECT_TRUE(settings->positional);
    EXPECT_FLOAT_EQ(settings->maxDistance, 10.0F);
    EXPECT_FLOAT_EQ(settings->volume, 0.25F);
    EXPECT_TRUE(settings->loop);

    // Only a new place is sent; a return to the first one and a move made while unplaced still arrive.
    source.gameObject().transform().SetPosition(Vec3::zero);
    engine.Step();
    EXPECT_EQ(audio.SourceSettings(source.sourceId())->position, Vec3::zero);
    // The move happens while the source is flat. Once it is spatial again, its current place must
    // be sent, not the last one the service was given.
    source.spatial = false;
    source.gameObject().transform().SetPosition({2.0F, 0.0F, 0.0F});
    engine.Step();
    source.spatial = true;
    engine.Step();
    EXPECT_EQ(audio.SourceSettings(source.sourceId())->position, Vector3(2.0F, 0.0F, 0.0F));
}

TEST_F(Audio_Components, AStereoClipSharedByAFlatAndASpatialSourceReachesThePlacedOneAsMono)
{
    PcmClip stereo;
    stereo.channels = 2;
    stereo.frequency = 1000;
    // 2000 samples over 2 channels are 1000 frames, which is one second at 1000 Hz. Only the
    // channel count matters here, so silence will do.
    stereo.samples.assign(2000, 0);
    const AudioClipId id = audio.CreateClip("pack_alarm.ogg", stereo).value();
    AudioClip shared(audio, id, *audio.ClipInfo(id));
    // Both sources wait inactive until their clip and spatial flag are set, and are then switched
    // on in a fixed order: plays[0] is the flat one and plays[1] the placed one.
    AudioSource& flat = SourceOn("Speaker", false);
    AudioSource& placed = SourceOn("Guard", false);
    flat.clip = shared;
    placed.clip = shared;
    placed.spatial = true;
    flat.gameObject().SetActive(true);
    placed.gameObject().SetActive(true);
    placed.PlayOneShot(shared, 1.0F);

    const auto plays = audio.CallsOf(AudioOp::Play);
    ASSERT_EQ(plays.size(), 2U);
    EXPECT_EQ(plays[0].channels, 2) << "a flat source keeps the clip's stereo";
    EXPECT_EQ(plays[1].channels, 1) << "a spatial source plays the clip down-mixed";
    EXPECT_TRUE(plays[1].positional);
    ASSERT_EQ(audio.CallsOf(AudioOp::PlayOneShot).size(), 1U);
    EXPECT_EQ(audio.CallsOf(AudioOp::PlayOneShot).front().channels, 1) << "one-shots too";
}

TEST_F(Audio_Components, TheFirstActiveListenerInHierarchyOrderIsHeardThrough)
{
    SceneBuilder build(engine.scenes());
    // Menu is created before Player and so comes first in the hierarchy. The two positions differ,
    // which lets the listener position tell which one is heard through.
    auto& menu = build.Object("Menu").At({5.0F, 0.0F, 0.0F}).Add<AudioListener>();
    build.Object("Player").At({0.0F, 1.0F, 0.0F}).Add<AudioListener>();
    engine.Step();
    EXPECT_EQ(audio.listenerPosition(), Vector3(5.0F, 0.0F, 0.0F));

    // Disabling the component is enough to hand over to the next listener; its object stays
    // active.
    menu.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(audio.listenerPosition(), Vector3(0.0F, 1.0F, 0.0F));

    AudioListener::SetVolume(engine.scenes(), 0.4F);
    EXPECT_FLOAT_EQ(AudioListener::volume(engine.scenes()), 0.4F);
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0.4F);
}

TEST_F(Audio_Components, TheAppPauseHoldsEverySound)
{
    AudioSource& source = SourceOn("Radio");
    module.OnApplicationPause(true);
    // A repeated pause must not reach the service twice, so one PauseAll and one ResumeAll are
    // expected below.
    module.OnApplicationPause(true);
    // This is longer than the clip, so the source is still playing afterwards only if its time
    // stood still.
    engine.RunFor(1.0);
    module.OnApplicationPause(false);
    EXPECT_EQ(audio.CallsOf(AudioOp::PauseAll).size(), 1U);
    EXPECT_EQ(audio.CallsOf(AudioOp::ResumeAll).size(), 1U);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(Audio_Components, AnUnloadedClipReadsAsEmptyAndFreesItsSound)
{
    AudioSource& source = SourceOn("Radio");
    const AudioClipId id = clip->id();
    // The source holds a reference that does not keep the clip alive: once the owner lets go, the
    // field reads as empty and the service no longer knows the id.
    clip.reset();
    EXPECT_FALSE(source.clip);
    EXPECT_FALSE(audio.ClipInfo(id));
    engine.Step();
    EXPECT_FALSE(source.isPlaying());
}

// The module that takes over the sound places what woke before it; a source switched off, by its object or by
// itself, keeps its last place until it is back, and one destroyed is dropped.
TEST(Audio_Module, PlacesWhatWokeBeforeItAndOnlyWhatIsSwitchedOn)
{
    HeadlessEngine engine;
    NullAudioService audio;
    SceneBuilder build(engine.scenes());
    AudioSource* guard = nullptr;
    AudioSource* radio = nullptr;
    {
        // This module lives only for this block, so the objects wake under it and outlast it. The
        // module made after the block has to find them by itself.
        const AudioModule earlier(engine.scenes(), audio);
        guard = &build.Object("Guard").Add<AudioSource>();
        radio = &build.Object("Radio").Add<AudioSource>();
        build.Object("Ears").At({0.0F, 1.0F, 0.0F}).Add<AudioListener>();
    }
    AudioModule module(engine.scenes(), audio);
    engine.engine().AddHooks(module);
    guard->spatial = true;
    // Reads the place the service holds, not the object's own transform, so it shows what was
    // really sent.
    const auto placed = [&audio, guard] { return audio.SourceSettings(guard->sourceId())->position; };
    guard->gameObject().transform().SetPosition({3.0F, 0.0F, 4.0F});
    engine.Step();
    EXPECT_EQ(placed(), Vector3(3.0F, 0.0F, 4.0F));
    EXPECT_EQ(audio.listenerPosition(), Vector3(0.0F, 1.0F, 0.0F));

    // Switching off the object and switching off the component are separate paths to the same
    // rule, so both run through the same steps.
    struct Case {
        const char* name;
        void (*switchOn)(AudioSource& source, bool on);
    };
    const Case cases[] = {
        {"object", [](AudioSource& source, bool on) { source.gameObject().SetActive(on); }},
        {"component", [](AudioSource& source, bool on) { source.SetEnabled(on); }},
    };
    float x = 3.0F;
    for (const Case& way : cases) {
        SCOPED_TRACE(way.name);
        const Vector3 before = placed();
        way.switchOn(*guard, false);
        // Each round uses a new x, 4 and then 5, so a place left from the round before cannot pass
        // for the new one.
        guard->gameObject().transform().SetPosition({x += 1.0F, 0.0F, 0.0F});
        engine.Step();
        EXPECT_EQ(placed(), before) << "switched off";
        way.switchOn(*guard, true);
        engine.Step();
        EXPECT_EQ(placed(), Vector3(x, 0.0F, 0.0F)) << "back";
    }

    engine.scenes().Destroy(radio->gameObject());
    // Stepping twice after the destroy also covers a frame that begins with the radio already
    // gone. The guard must keep its place through both.
    engine.Step();
    engine.Step();
    EXPECT_EQ(placed(), Vector3(x, 0.0F, 0.0F));
    // The module was declared after the engine and is destroyed first, so its hooks must be out
    // before the test ends.
    engine.engine().RemoveHooks(module);
}

TEST(Audio_Registration, DataFilesCanNameTheAudioComponents)
{
    // A fresh registry knows only what the call below adds, so both finds depend on that
    // registration.
    ComponentRegistry registry;
    ASSERT_TRUE(RegisterAudioComponents(registry).ok());
    EXPECT_NE(registry.Find("AudioSource"), nullptr);
    EXPECT_NE(registry.Find("AudioListener"), nullptr);
}

} // namespace
} // namespace facility::test
