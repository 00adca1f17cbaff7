/*
 * Checks the settings panel: how it reads stored preferences, rounds slider values, applies the
 * results to sound, rendering and the screen, and stores what the player changes. Most tests fill
 * the preferences, build a Panel and run its start-up pass with Start(), then read the effects
 * back from the engine and the store. Values must be stored before Start(), because that pass
 * reads them and writes defaults for missing ones. The snapping rules are static functions and are
 * tested without a panel.
 */
#include "game/content/Settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/platform/PlatformService.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"
#include "tests/unit/game/player/PlayerPartDoubles.hpp"

namespace facility {
namespace {

// A settings panel with its counter, captions and a few controls, over a screen, a renderer, sound and the
// stored preferences.
struct Panel {
    // The world comes first because the sound module refers to its scenes; being destroyed in
    // reverse order, the module goes before the world.
    test::DisplayWorld world;
    NullAudioService audio;
    AudioModule sound{world.scenes(), audio};
    MemoryPreferences stored;
    test::TempFolder data;
    ContentFolders folders{"data", data.path()};
    Settings* settings = nullptr;
    GameObject* counter = nullptr;

    // `menu` becomes the panel's MainMenu flag. The services are provided before the Settings
    // component is created, so it finds them when it first runs.
    explicit Panel(bool menu)
    {
        world.headless.engine().AddHooks(sound);
        world.scenes().services().Provide<Preferences>(stored);
        world.scenes().services().Provide(folders);
        stored.SetInt("antiAlias", 0); // as start-up leaves it
        test::SceneBuilder& build = world.build;
        counter = &build.Object("FPSCounter").current();
        build.Object("Canvas").Add<ui::Canvas>();
        // Child() moves the builder down to the new object and Up() moves it back, so the controls
        // become siblings under the canvas and not a chain.
        ui::Toggle& fps = build.Child("showFPS").Add<ui::Toggle>();
        ui::Slider& gamma = build.Up().Child("screenGamma").Add<ui::Slider>();
        // The same 0.5 to 4 range that the stored value is read with, so a test can set the slider
        // to 2 and have it kept.
        gamma.minValue = 0.5F;
        gamma.maxValue = 4.0F;
        ui::Text& frames = build.Up().Child("frameLimitText").Add<ui::Text>();
        ui::Text& order = build.Up().Child("utsText").Add<ui::Text>();
        settings = &build.Object("Settings").Add<Settings>();
        settings->MainMenu = menu;
        settings->showFPS = fps;
        settings->screenGamma = gamma;
        settings->frameLimitText = frames;
        settings->utsText = order;
        settings->FPSCounter = *counter;
    }
    // The engine outlives the sound module, so the module has to be unhooked before it goes.
    ~Panel() { world.headless.engine().RemoveHooks(sound); }
    // Not copyable, as the sound module and the services refer to this object's own members.
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Start()
    {
        world.Step();
        world.Step();
    }
    [[nodiscard]] QualitySettings& quality() { return RenderSettings::Quality(world.scenes()); }
};

// Dereferences the handle without a check, so it is only for a Settings whose showFPS has been
// wired, as Panel does.
ui::Toggle& ToggleOf(Settings& settings) { return *settings.showFPS.Get(); }

// Calls the two readers directly, without a start-up pass, so each result comes from one read. A
// missing value is replaced by the default and written back; a value out of range gives the
// default but stays stored as it was, so 5 reads as 1 and is still 5 afterwards. For switches only
// 1 is on: 2 and -1 read as off and are kept.
TEST(Content_Settings, StoredValuesReadByTheReadingRules)
{
    struct Case {
        const char* name;
        std::optional<float> stored;
        bool asInt;
        float expected;
        std::optional<float> storedAfter;
    };
    // "screenGamma": range 0.5 to 4, default 1.
    const Case floats[] = {
        {"missing: the default, and it is stored", std::nullopt, false, 1.0F, 1.0F},
        {"inside the range", 2.5F, false, 2.5F, 2.5F},
        {"the lower end counts", 0.5F, false, 0.5F, 0.5F},
        {"above the range: the default, and 5 stays stored", 5.0F, false, 1.0F, 5.0F},
        {"below the range", 0.25F, false, 1.0F, 0.25F},
    };
    for (const Case& c : floats) {
        // A new panel for each row, because a read may itself write to the store.
        Panel panel(true);
        if (c.stored) {
            panel.stored.SetFloat("screenGamma", *c.stored);
        }
        EXPECT_EQ(panel.settings->GetFloat("screenGamma", 0.5F, 4.0F, 1.0F), c.expected) << c.name;
        // The default of -1 cannot be mistaken for a stored value, so it shows whether the read
        // wrote anything.
        EXPECT_EQ(panel.stored.GetFloat("screenGamma", -1.0F), *c.storedAfter) << c.name;
    }
    struct BoolCase {
        const char* name;
        std::optional<int> stored;
        bool expected;
        int storedAfter;
    };
    const BoolCase booleans[] = {
        {"missing: on, and 1 is stored", std::nullopt, true, 1},
        {"1 is on", 1, true, 1},
        {"0 is off", 0, false, 0},
        {"2 is off and stays", 2, false, 2},
        {"-1 is off", -1, false, -1},
    };
    for (const BoolCase& c : booleans) {
        Panel panel(true);
        if (c.stored) {
            panel.stored.SetInt("showHUD", *c.stored);
        }
        EXPECT_EQ(panel.settings->GetBool("showHUD"), c.expected) << c.name;
        // 99 as the default plays the same part here, since -1 is one of the stored values.
        EXPECT_EQ(panel.stored.GetInt("showHUD", 99), c.storedAfter) << c.name;
    }
}

TEST(Content_Settings, SlidersSnapAtTheirBoundaries)
{
    struct QualityCase {
        float value;
        float slider;
        int level;
    };
    // The slider has five stops a quarter apart and switches halfway between them, with the
    // halfway value still going to the lower stop: 0.375 gives 0.25 and level 1, 0.3751 gives 0.5
    // and level 2. The level is the snapped slider times four.
    const QualityCase qualities[] = {
        {0.0F, 0.0F, 0},    {0.125F, 0.0F, 0}, {0.126F, 0.25F, 1}, {0.375F, 0.25F, 1},
        {0.3751F, 0.5F, 2}, {0.625F, 0.5F, 2}, {0.875F, 0.75F, 3}, {0.876F, 1.0F, 4},
    };
    for (const QualityCase& c : qualities) {
        const Settings::QualityStep step = Settings::SnapTextureQuality(c.value);
        EXPECT_EQ(step.level, c.level) << c.value;
        EXPECT_EQ(step.slider, c.slider) << c.value;
    }
    struct FrameCase {
        float value;
        int framesPerSecond;
    };
    // The same rule with three stops: 1.5 still means 30 and 2.5 still means 60, and only just
    // above them does the next rate begin.
    const FrameCase frames[] = {{1.0F, 30}, {1.5F, 30}, {1.5001F, 60}, {2.5F, 60}, {2.5001F, 90}, {3.0F, 90}};
    for (const FrameCase& c : frames) {
        EXPECT_EQ(Settings::SnapFrameLimit(c.value).framesPerSecond, c.framesPerSecond) << c.value;
    }
    struct ResolutionCase {
        const char* name;
        Resolution native;
        float scale;
        Resolution expected;
    };
    // An exact half goes to the even neighbour: 1282 * 0.25 = 320.5 becomes 320, while 1286 * 0.25
    // = 321.5 becomes 322. With 1283 the result is 320.75, no longer a half, and it rounds to 321.
    // The factor 0.25 is exact in binary, so these halves really are halves.
    const ResolutionCase resolutions[] = {
        {"whole", {1920, 1080}, 0.5F, {960, 540}},
        {"a half rounds down to even", {1282, 722}, 0.25F, {320, 180}},
        {"a half rounds up to even", {1286, 726}, 0.25F, {322, 182}},
        {"past a half rounds up", {1283, 723}, 0.25F, {321, 181}},
    };
    for (const ResolutionCase& c : resolutions) {
        EXPECT_EQ(Settings::ScaledResolution(c.native, c.scale), c.expected) << c.name;
    }
}

TEST(Content_Settings, AFreshInstallReadsEveryToggleOnButAntiAliasAndStoresTheDefaults)
{
    Panel panel(true);
    panel.Start();
    for (const char* key : {"roomLights", "camEffects", "userTracks", "userTrackMode", "showHUD", "enableConsole",
                            "achPopUps", "showFPS"}) {
        // Reading with -1 as the default proves that the start-up pass wrote the 1 and did not
        // merely assume it.
        EXPECT_EQ(panel.stored.GetInt(key, -1), 1) << key;
    }
    // This one is off because Panel stored 0 before the pass; a missing switch would have been
    // read as on.
    EXPECT_EQ(panel.stored.GetInt("antiAlias", -1), 0);
    EXPECT_EQ(panel.quality().antiAliasing, 0);
    const std::pair<const char*, float> floats[] = {
        {"screenGamma", 1.0F}, {"textureQuality", 0.5F}, {"screenResolution", 1.0F}, {"musicVolume", 1.0F},
        {"soundVolume", 1.0F}, {"fpsLimit", 1.0F},       {"touchSensitivity", 2.0F}};
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(panel.stored.GetFloat(key, -1.0F), value) << key;
    }
    EXPECT_TRUE(panel.counter->activeSelf());
    EXPECT_EQ(panel.settings->utsText->text, "set.a.utm.repeat") << "the key, with no language loaded";
    // Follows from the default fpsLimit of 1, which snaps to the lowest rate.
    EXPECT_EQ(panel.settings->frameLimitText->text, "30 FPS");
}

TEST(Content_Settings, TheMenuPassWithoutAPlayerStillSetsVolumeResolutionQualityFramesAndCounter)
{
    Panel panel(true);
    panel.stored.SetFloat("soundVolume", 0.4F);
    panel.stored.SetFloat("textureQuality", 0.8F);
    panel.stored.SetFloat("screenResolution", 0.5F);
    panel.stored.SetFloat("fpsLimit", 2.2F);
    panel.stored.SetInt("antiAlias", 1);
    panel.stored.SetInt("showFPS", 0);
    panel.Start();
    EXPECT_FLOAT_EQ(AudioListener::volume(panel.world.scenes()), 0.4F);
    EXPECT_EQ(panel.quality().qualityLevel, 3);
    EXPECT_EQ(panel.quality().antiAliasing, 4);
    EXPECT_EQ(panel.quality().targetFrameRate, 60);
    EXPECT_FLOAT_EQ(panel.quality().renderScale, 0.5F);
    EXPECT_FALSE(panel.counter->activeSelf());
    EXPECT_EQ(panel.settings->frameLimitText->text, "60 FPS");
}

TEST(Content_Settings, AStepThatFailsLeavesTheOthersApplied)
{
    // No renderer: the quality step cannot run, the rest still does.
    test::HeadlessEngine headless;
    NullAudioService audio;
    AudioModule sound{headless.scenes(), audio};
    headless.engine().AddHooks(sound);
    MemoryPreferences stored;
    // No content folders are provided and most of the controls are left unwired, so the pass has
    // to get along without them as well.
    headless.scenes().services().Provide<Preferences>(stored);
    stored.SetFloat("soundVolume", 0.25F);
    stored.SetInt("showFPS", 0);
    GameObject& counter = headless.scenes().CreateObject("FPSCounter");
    auto& settings = headless.scenes().CreateObject("Settings").AddComponent<Settings>();
    settings.FPSCounter = counter;
    headless.Step();
    headless.Step();
    EXPECT_FLOAT_EQ(AudioListener::volume(headless.scenes()), 0.25F);
    EXPECT_FALSE(counter.activeSelf());
    // The default of 2 is written when touchSensitivity is read, so finding it stored shows that
    // the pass got that far.
    EXPECT_EQ(stored.GetFloat("touchSensitivity", -1.0F), 2.0F) << "the steps after the failing one ran";
    // As in Panel, the module is a local that dies before the engine and must be unhooked first.
    headless.engine().RemoveHooks(sound);
}

TEST(Content_Settings, AChangedToggleIsStoredAndReappliedWithoutItsHandlerRunningAgain)
{
    Panel panel(true);
    panel.Start();
    int heard = 0;
    // Added after Start(), so the start-up pass is not counted. The one count comes from SetIsOn;
    // the pass that follows writes the toggle again and must not notify, or a change would start
    // another pass each time.
    ToggleOf(*panel.settings).onValueChanged.AddListener([&heard](bool) { ++heard; });
    ToggleOf(*panel.settings).SetIsOn(false);
    panel.world.Step();
    EXPECT_EQ(heard, 1) << "the pass sets the toggle silently";
    EXPECT_EQ(panel.stored.GetInt("showFPS", -1), 0);
    EXPECT_FALSE(panel.counter->activeSelf());

    // No step follows, so both the stored value and brightnessValue have to be updated by the
    // slider's handler itself.
    panel.settings->screenGamma->SetValue(2.0F);
    EXPECT_EQ(panel.stored.GetFloat("screenGamma", -1.0F), 2.0F);
    EXPECT_EQ(panel.settings->brightnessValue, 2.0F);
}

TEST(Content_Settings, TheBrightnessIsDoubledUnderNightVisionGogglesOnly)
{
    struct Case {
        int worn;
        float expected;
    };
    // Codes 4, 5 and 6 double the stored 1.5 to 3.0; 3 and 7 are the neighbours on either side and
    // leave it unchanged.
    const Case cases[] = {{0, 1.5F}, {3, 1.5F}, {4, 3.0F}, {5, 3.0F}, {6, 3.0F}, {7, 1.5F}};
    for (const Case& c : cases) {
        Panel panel(false);
        panel.stored.SetFloat("screenGamma", 1.5F);
        auto& effect = panel.world.build.Object("Camera").Add<ScreenBrightness>();
        // A test double reports the worn item's code, so no real equipment or player is needed.
        panel.world.build.Object("Items").Add<test::WornEquipmentDouble>().code = c.worn;
        panel.Start();
        panel.settings->AfterLoadUpdate();
        EXPECT_FLOAT_EQ(effect.brightness, c.expected) << "worn item code " << c.worn;
    }
}

TEST(Content_Settings, TheRadioFolderIsMadeAndListedByName)
{
    Panel panel(true);
    panel.Start();
    EXPECT_TRUE(std::filesystem::is_directory(panel.data / "radioMusic")) << "made when missing";
    EXPECT_TRUE(panel.settings->userTracksPath.empty());

    // Written out of order, and with a file in a subfolder, so that the result shows both the
    // sorting and that "inner" is not searched.
    panel.data.Write("radioMusic/b.ogg", "b");
    panel.data.Write("radioMusic/a.mp3", "a");
    panel.data.Write("radioMusic/inner/c.ogg", "c");
    // The list was taken at start-up, when the folder was still empty, and is read again by this
    // call.
    panel.settings->UpdateSettings();
    EXPECT_EQ(panel.settings->userTracksPath, (std::vector<std::string>{"a.mp3", "b.ogg"}))
        << "files directly in the folder, sorted by name";
}

TEST(Content_Settings, TheOlderHandlersStoreTheirOwnPreferences)
{
    Panel panel(false);
    test::SceneBuilder& build = panel.world.build;
    build.Object("Legacy").Add<ui::Canvas>();
    ui::Slider& brightness = build.Child("brightness").Add<ui::Slider>();
    // Lets the slider hold values above 1, and the start-up pass runs with these older controls
    // already wired.
    brightness.maxValue = 3.5F;
    ui::Slider& volume = build.Up().Child("audiovolume").Add<ui::Slider>();
    ui::Text& fog = build.Up().Child("fogText").Add<ui::Text>();
    ui::Text& frames = build.Up().Child("HFPSText").Add<ui::Text>();
    auto& effect = build.Object("Camera").Add<ScreenBrightness>();
    build.Object("Items").Add<test::WornEquipmentDouble>().code = 5;
    Settings& settings = *panel.settings;
    settings.brightness = brightness;
    settings.audiovolume = volume;
    settings.fogText = fog;
    settings.HFPSText = frames;
    panel.Start();
    // Set after Start(), so the handlers below read exactly these values and nothing the start-up
    // pass may have put there.
    brightness.SetValue(1.0F);
    volume.SetValue(0.6F);

    settings.Brightness();
    // A slider at 1.0 gives a brightness of 1.5, so the slider's raw value is not what gets
    // stored.
    EXPECT_FLOAT_EQ(settings.brightnessValue, 1.5F);
    EXPECT_FLOAT_EQ(panel.stored.GetFloat("brightness"), 1.5F);
    // Worn code 5 brings in the factor 3.5, so the effect gets 5.25, where the current brightness
    // path would only double the value. The stored brightness stays at 1.5, without the factor.
    EXPECT_FLOAT_EQ(effect.brightness, 1.5F * 3.5F) << "the older factor under night-vision goggles";
    // Stored under "volume", apart from the "soundVolume" that the start-up pass reads.
    settings.AudioVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume(panel.world.scenes()), 0.6F);
    EXPECT_FLOAT_EQ(panel.stored.GetFloat("volume"), 0.6F);
    settings.Fog_option();
    EXPECT_EQ(fog.text, "Fog: Disabled");
    EXPECT_EQ(panel.stored.GetInt("fog", -1), 0);
    // Each call switches to the other rate and stores which one it is: first 1 with 60, then 2
    // with 30.
    settings.FPS_option();
    EXPECT_EQ(frames.text, "Max FPS: 60");
    EXPECT_EQ(panel.stored.GetInt("fps", -1), 1);
    EXPECT_EQ(panel.quality().targetFrameRate, 60);
    settings.FPS_option();
    EXPECT_EQ(frames.text, "Max FPS: 30");
    EXPECT_EQ(panel.stored.GetInt("fps", -1), 2);
    // With the 30 caption the target frame rate is set to 0, not to 30.
    EXPECT_EQ(panel.quality().targetFrameRate, 0);
}

} // namespace
} // namespace facility
