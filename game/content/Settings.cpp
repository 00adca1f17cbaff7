/*
 * Keeps the settings panel, the stored preferences and the running game in step. The preferences
 * are the source: `UpdateSettings` reads every key, moves the control to match and applies the
 * value to sound, picture, HUD and player. `Start` attaches the listeners and runs that pass once;
 * afterwards a changed control first writes its preference and then runs the whole pass again.
 * Values needed by several steps are collected in locals and applied at the end, so the order of
 * the steps matters. The handlers at the end of the file work beside this pass, with controls and
 * mostly keys of their own.
 */
#include "game/content/Settings.hpp"

#include <cmath>
#include <string>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/platform/PlatformService.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/LensFlare.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/GPlayService.hpp"
#include "game/content/GameInputButton.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/content/UISetExtensions.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/WornEquipment.hpp"
#include "game/machinery/LightFlares.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/MotionBlur.hpp"

namespace facility {

namespace {

constexpr std::string_view RadioMusicFolder = "radioMusic";
// Turns the slider value into mouse look speed: the default of 2.0 becomes 5.0, the maximum of
// 10.0 becomes 25.0.
constexpr float LookSensitivityFactor = 2.5F;
constexpr float NightVisionBrightness = 2.0F;
constexpr int MultisampleOn = 4;
// Both ends belong to the range, so worn codes 4, 5 and 6 brighten the picture.
constexpr int NightVisionFirstCode = 4;
constexpr int NightVisionLastCode = 6;
constexpr std::string_view RepeatKey = "set.a.utm.repeat";
constexpr std::string_view ShuffleKey = "set.a.utm.shuffle";

// One step of the settings pass: a failure ends that step only, and the rest still apply.
template <typename Step>
void RunStep(std::string_view key, Step&& step)
{
    CallGuarded("Settings", key, std::forward<Step>(step));
}

// Searches the scene on each call, so the answer is as fresh as the last pass; putting equipment
// on or off does not by itself change the brightness here.
bool WearsNightVision(const SceneManager& scenes)
{
    const WornEquipment* worn = scenes.FindObjectOfType<WornEquipment>();
    return worn != nullptr && worn->wornCode() >= NightVisionFirstCode && worn->wornCode() <= NightVisionLastCode;
}

} // namespace

// Refers to the panel whose `OnEnable` ran last.
Handle<Settings> Settings::instance;

const ComponentType& Settings::StaticType()
{
    // These handlers are registered under text names, so renaming a method must not change its
    // string. The listed ones take no arguments; `ToggleButton` and `SliderButton` need the
    // changed control and are attached in `BindControls`.
    static const ComponentType type = ComponentType::Define<Settings>("Settings")
                                          .Method("UpdateSettings", &Settings::UpdateSettings)
                                          .Method("OpenLangMenu", &Settings::OpenLangMenu)
                                          .Method("OpenInputSettings", &Settings::OpenInputSettings)
                                          .Method("ReturnVoid", &Settings::ReturnVoid)
                                          .Method("UpdateUserTracks", &Settings::UpdateUserTracks)
                                          .Method("SetRes", &Settings::SetRes)
                                          .Method("FPS_option", &Settings::FPS_option)
                                          .Method("quickLoad", &Settings::quickLoad)
                                          .Method("LightFlares", &Settings::LightFlares)
                                          .Method("StatsOption", &Settings::StatsOption)
                                          .Method("AudioVolume", &Settings::AudioVolume)
                                          .Method("Brightness", &Settings::Brightness)
                                          .Method("FPScounter", &Settings::FPScounter)
                                          .Method("Fog_option", &Settings::Fog_option);
    return type;
}

// These are field names, not preference keys, and the two can differ: `frameLimit` is stored under
// "fpsLimit" and `sensitivity` under "touchSensitivity".
void Settings::VisitFields(FieldVisitor& fields)
{
    fields.Field("roomLights", roomLights);
    fields.Field("camEffects", camEffects);
    fields.Field("screenGamma", screenGamma);
    fields.Field("textureQuality", textureQuality);
    fields.Field("screenResolution", screenResolution);
    fields.Field("antiAlias", antiAlias);
    fields.Field("musicVolume", musicVolume);
    fields.Field("soundVolume", soundVolume);
    fields.Field("userTracks", userTracks);
    fields.Field("userTrackMode", userTrackMode);
    fields.Field("showHUD", showHUD);
    fields.Field("enableConsole", enableConsole);
    fields.Field("achPopUps", achPopUps);
    fields.Field("showFPS", showFPS);
    fields.Field("frameLimit", frameLimit);
    fields.Field("sensitivity", sensitivity);
    fields.Field("mainMenuStyle", mainMenuStyle);
    fields.Field("MainMenu", MainMenu);
    fields.Field("brightnessValue", brightnessValue);
    fields.Field("high_fps", high_fps);
    fields.Field("FPSCounter", FPSCounter);
    fields.Field("music", music);
    fields.Field("blinkHUD", blinkHUD);
    fields.Field("sprintHUD", sprintHUD);
    fields.Field("blinkHUDImage", blinkHUDImage);
    fields.Field("sprintHUDImage", sprintHUDImage);
    fields.Field("utsText", utsText);
    fields.Field("frameLimitText", frameLimitText);
    fields.Field("Windows", Windows);
    fields.Field("langObject", langObject);
    fields.Field("inputSettings", inputSettings);
    fields.Field("parent", parent);
    fields.Field("settingsGameObject", settingsGameObject);
    fields.Field("gameInputSettingsReturn", gameInputSettingsReturn);
    fields.Field("userTracksPath", userTracksPath);
    fields.Field("brightness", brightness);
    fields.Field("audiovolume", audiovolume);
    fields.Field("width", width);
    fields.Field("height", height);
    fields.Field("counter", counter);
    fields.Field("fogText", fogText);
    fields.Field("HFPSText", HFPSText);
    fields.Field("enableDebug", enableDebug);
    fields.Field("enableLightFlares", enableLightFlares);
    fields.Field("QuickLoad", QuickLoad);
    fields.Field("Stats", Stats);
    fields.Field("fps_60", fps_60);
    fields.Field("fog", fog);
}

void Settings::OnEnable() { instance = *this; }

void Settings::Start()
{
    BindControls();
    UpdateSettings();
}

void Settings::AfterLoadUpdate() { UpdateSettings(); }

// May give null, so each caller checks it and goes on without stored values.
Preferences* Settings::Stored() const { return scenes().services().Find<Preferences>(); }

// Reads the control and not the preference, so it is right only after `UpdateSettings` has moved
// the toggle. A missing toggle counts as off.
bool Settings::consoleEnabled() const
{
    ui::Toggle* toggle = enableConsole.Get();
    return toggle != nullptr && toggle->isOn();
}

bool Settings::achievementPopUps() const
{
    ui::Toggle* toggle = achPopUps.Get();
    return toggle != nullptr && toggle->isOn();
}

GameObject* Settings::frameCounter() const { return FPSCounter.Get(); }

GameObject* Settings::settingsPanel() const { return settingsGameObject.Get(); }

// Reading also writes: a key that is not there yet is stored as 1, so settings start switched on.
// Only 1 counts as on; 0, 2 or any other number is off.
bool Settings::GetBool(std::string_view key)
{
    Preferences* stored = Stored();
    if (stored == nullptr) {
        return true;
    }
    if (!stored->HasKey(key)) {
        stored->SetInt(key, 1);
        return true;
    }
    return stored->GetInt(key) == 1;
}

// A missing key is stored with the fallback, so the preference exists after the first pass.
float Settings::GetFloat(std::string_view key, float min, float max, float fallback)
{
    Preferences* stored = Stored();
    if (stored == nullptr) {
        return fallback;
    }
    if (!stored->HasKey(key)) {
        stored->SetFloat(key, fallback);
        return fallback;
    }
    const float value = stored->GetFloat(key, fallback);
    // A value outside the range is replaced by the fallback, not moved to the nearest end: a
    // "screenGamma" of 5.0 with the range 0.5 to 4.0 gives 1.0. NaN fails both comparisons and
    // gives the fallback too. The stored value is left as it is.
    return value >= min && value <= max ? value : fallback;
}

Settings::QualityStep Settings::SnapTextureQuality(float value)
{
    // The limits lie halfway between the five notches 0, 0.25, 0.5, 0.75 and 1. A value of 0.6
    // passes the first two and stops at 0.625, giving level 2 and slider 0.5. A value exactly on a
    // limit stays at the lower notch.
    const float limits[] = {0.125F, 0.375F, 0.625F, 0.875F};
    int level = 0;
    // The level is tested first, so the array is not read past its fourth limit.
    while (level < 4 && value > limits[level]) {
        ++level;
    }
    return {static_cast<float>(level) * 0.25F, level};
}

// Pulls the slider to one of three notches: 1.5 still gives 30 frames, 1.6 and 2.5 give 60, and
// anything above gives 90.
Settings::FrameStep Settings::SnapFrameLimit(float value)
{
    if (value <= 1.5F) {
        return {1.0F, 30};
    }
    if (value <= 2.5F) {
        return {2.0F, 60};
    }
    return {3.0F, 90};
}

Resolution Settings::ScaledResolution(Resolution native, float scale)
{
    const auto side = [scale](int pixels) {
        // With the default rounding mode, halves go to the even number: 1366 pixels at 0.75 are
        // 1024.5 and become 1024.
        return static_cast<int>(std::nearbyint(static_cast<double>(pixels) * static_cast<double>(scale)));
    };
    return {side(native.width), side(native.height)};
}

// Returns the stored value even when the panel has no such toggle, so a setting applies without
// its control.
bool Settings::ReadToggle(std::string_view key, const Handle<ui::Toggle>& toggle)
{
    const bool on = GetBool(key);
    if (ui::Toggle* control = toggle.Get()) {
        // Runs inside the pass that the listeners start. A write that raised `onValueChanged`
        // would lead through `ToggleButton` back into `UpdateSettings`, so the plain setter of the
        // toggle is no substitute here.
        UISetExtensions::SetValue(*control, on);
    }
    return on;
}

float Settings::ReadSlider(std::string_view key, const Handle<ui::Slider>& slider, float min, float max, float fallback)
{
    const float value = GetFloat(key, min, max, fallback);
    if (ui::Slider* control = slider.Get()) {
        UISetExtensions::SetValue(*control, value);
    }
    return value;
}

void Settings::UpdateSettings()
{
    // These defaults hold when the step that should fill them fails, and the "quality" and
    // "player" steps then work with them.
    float quality = 0.5F;
    float resolution = 1.0F;
    bool multisample = false;
    int framesPerSecond = 30;
    bool blur = true;
    RunStep("roomLights", [&] {
        const bool on = ReadToggle("roomLights", roomLights);
        // In the menu the toggle is brought up to date but no flares are switched.
        if (!MainMenu) {
            SwitchLensFlares(on);
        }
    });
    RunStep("camEffects", [&] {
        blur = ReadToggle("camEffects", camEffects);
        // `high_fps` is kept as the opposite of the camera effects: switching the effects off sets
        // it.
        high_fps = !blur;
    });
    RunStep("screenGamma", [&] {
        // The value is kept in the field because the "player" step writes the brightness again,
        // with the night vision factor.
        brightnessValue = ReadSlider("screenGamma", screenGamma, 0.5F, 4.0F, 1.0F);
        if (ScreenBrightness* effect = MainMenu ? scenes().FindObjectOfType<ScreenBrightness>() : nullptr) {
            effect->brightness = brightnessValue;
        }
    });
    RunStep("textureQuality", [&] {
        const QualityStep step = SnapTextureQuality(ReadSlider("textureQuality", textureQuality, 0.0F, 1.0F, 0.5F));
        if (ui::Slider* control = textureQuality.Get()) {
            // Moves the handle to the notch. The preference keeps the raw number, so a stored 0.6
            // shows as 0.5 and is snapped afresh in each pass.
            UISetExtensions::SetValue(*control, step.slider);
        }
        quality = step.slider;
    });
    RunStep("screenResolution",
            [&] { resolution = ReadSlider("screenResolution", screenResolution, 0.25F, 1.0F, 1.0F); });
    RunStep("antiAlias", [&] { multisample = ReadToggle("antiAlias", antiAlias); });
    RunStep("musicVolume", [&] {
        const float volume = ReadSlider("musicVolume", musicVolume, 0.0F, 1.0F, 1.0F);
        if (AudioSource* source = music.Get()) {
            source->volume = volume;
        }
    });
    RunStep("soundVolume",
            [&] { AudioListener::SetVolume(scenes(), ReadSlider("soundVolume", soundVolume, 0.0F, 1.0F, 1.0F)); });
    RunStep("userTracks", [&] {
        (void)ReadToggle("userTracks", userTracks);
        // The track list is read again in every pass, whether the toggle is on or off.
        UpdateUserTracks();
    });
    RunStep("userTrackMode", [&] {
        const bool repeat = ReadToggle("userTrackMode", userTrackMode);
        if (ui::Text* caption = utsText.Get()) {
            // The caption follows the toggle: on means repeat, off means shuffle.
            caption->text = GameText(repeat ? RepeatKey : ShuffleKey);
        }
    });
    RunStep("showHUD", [&] { ApplyHud(ReadToggle("showHUD", showHUD)); });
    RunStep("enableConsole", [&] { (void)ReadToggle("enableConsole", enableConsole); });
    RunStep("achPopUps", [&] { (void)ReadToggle("achPopUps", achPopUps); });
    RunStep("showFPS", [&] { SetShown(FPSCounter, ReadToggle("showFPS", showFPS)); });
    RunStep("fpsLimit", [&] {
        // The default of 1.0 is the lowest notch, 30 frames per second, the same as the default of
        // the local above.
        const FrameStep step = SnapFrameLimit(ReadSlider("fpsLimit", frameLimit, 1.0F, 3.0F, 1.0F));
        if (ui::Slider* control = frameLimit.Get()) {
            UISetExtensions::SetValue(*control, step.slider);
        }
        if (ui::Text* caption = frameLimitText.Get()) {
            caption->text = std::to_string(step.framesPerSecond) + " FPS";
        }
        framesPerSecond = step.framesPerSecond;
    });
    // Only moves the slider. `ApplyToPlayer` takes the sensitivity from there, so this step has to
    // stay ahead of "player".
    RunStep("touchSensitivity", [&] { (void)ReadSlider("touchSensitivity", sensitivity, 0.0F, 10.0F, 2.0F); });
    // Comes after the texture, resolution, anti-aliasing and frame limit steps, whose results it
    // hands over together.
    RunStep("quality", [&] { ApplyQuality(quality, resolution, multisample, framesPerSecond); });
    RunStep("player", [&] { ApplyToPlayer(blur); });
}

void Settings::SwitchLensFlares(bool on)
{
    for (LensFlare* flare : scenes().FindObjectsOfType<LensFlare>(true, true)) {
        flare->SetEnabled(on);
    }
    // The type needs its full name because the method `LightFlares` of this class hides it.
    for (auto* flicker : scenes().FindObjectsOfType<::facility::LightFlares>(true, true)) {
        flicker->SetEnabled(on);
    }
}

// The one place where the panel hands the look and the pace of frames to the engine.
void Settings::ApplyQuality(float quality, float resolution, bool multisample, int framesPerSecond)
{
    QualitySettings& settings = RenderSettings::Quality(scenes());
    // The value is already a notch, and snapping a notch again gives the same one, so 0.5 arrives
    // here as level 2.
    settings.qualityLevel = SnapTextureQuality(quality).level;
    settings.antiAliasing = multisample ? MultisampleOn : 0;
    settings.targetFrameRate = framesPerSecond;
    // The raw factor stands when the display size is unknown. The check below also keeps a width
    // of zero out of the division.
    settings.renderScale = resolution;
    const PlatformService* platform = scenes().services().Find<PlatformService>();
    if (platform == nullptr || platform->NativeResolution().width <= 0) {
        return;
    }
    // The frame is drawn in whole pixels of the scaled display size.
    const Resolution native = platform->NativeResolution();
    // A native width of 1366 at 0.75 gives 1024 whole pixels, so the scale becomes 1024 / 1366,
    // about 0.7496. Only the width decides; the rounded height is not used.
    settings.renderScale =
        static_cast<float>(ScaledResolution(native, resolution).width) / static_cast<float>(native.width);
}

void Settings::ApplyHud(bool on)
{
    // The menu keeps its HUD objects as they are, whatever the stored setting says.
    if (MainMenu) {
        return;
    }
    SetShown(blinkHUD, on);
    SetShown(sprintHUD, on);
    if (ui::Image* image = blinkHUDImage.Get()) {
        image->SetEnabled(on);
    }
    if (ui::Image* image = sprintHUDImage.Get()) {
        image->SetEnabled(on);
    }
}

void Settings::ApplyToPlayer(bool blur)
{
    // The three parts do not depend on each other: without a camera the brightness is still set,
    // and a missing player ends only the last part.
    if (const Camera* camera = Camera::main(scenes())) {
        if (MotionBlur* effect = camera->gameObject().GetComponent<MotionBlur>()) {
            effect->SetEnabled(blur);
        }
    }
    if (ScreenBrightness* effect = scenes().FindObjectOfType<ScreenBrightness>()) {
        // The factor is applied to the effect and not to `brightnessValue`, so repeated passes do
        // not multiply it again. With a setting of 1.5, night vision gives 3.0.
        effect->brightness = brightnessValue * (WearsNightVision(scenes()) ? NightVisionBrightness : 1.0F);
    }
    const GameObject* player = FindLocalPlayer(scenes());
    FirstPersonController* controller = player != nullptr ? player->GetComponent<FirstPersonController>() : nullptr;
    const ui::Slider* slider = sensitivity.Get();
    if (controller == nullptr || slider == nullptr) {
        return;
    }
    // The value comes from the control, so without a sensitivity slider the controller keeps its
    // present speed.
    const float look = const_cast<ui::Slider*>(slider)->value() * LookSensitivityFactor;
    controller->m_MouseLook.XSensitivity = look;
    controller->m_MouseLook.YSensitivity = look;
}

// To be called once, as each call adds another listener to every control. The listeners hold
// `this`, so the controls must not report changes after this component is gone.
void Settings::BindControls()
{
    if (ui::Toggle* style = mainMenuStyle.Get()) {
        const Preferences* stored = Stored();
        // `UpdateSettings` does not handle this toggle, so it gets its stored state here, before
        // its listener is attached. Any stored number but 0 means on, unlike in `GetBool`.
        UISetExtensions::SetValue(*style, stored != nullptr && stored->GetInt(MainMenuStylePreference) != 0);
    }
    for (const Handle<ui::Toggle>* toggle : {&roomLights, &camEffects, &antiAlias, &userTracks, &userTrackMode,
                                             &showHUD, &enableConsole, &achPopUps, &showFPS, &mainMenuStyle}) {
        if (ui::Toggle* control = toggle->Get()) {
            // The handle is copied into the listener, so a control that no longer exists is simply
            // passed over.
            control->onValueChanged.AddListener([this, handle = *toggle](bool) {
                if (ui::Toggle* changed = handle.Get()) {
                    ToggleButton(*changed);
                }
            });
        }
    }
    // `audiovolume` and `brightness` are not in this list; their handlers `AudioVolume` and
    // `Brightness` are registered by name in `StaticType`.
    for (const Handle<ui::Slider>* slider :
         {&screenGamma, &textureQuality, &screenResolution, &musicVolume, &soundVolume, &frameLimit, &sensitivity}) {
        if (ui::Slider* control = slider->Get()) {
            control->onValueChanged.AddListener([this, handle = *slider](float) {
                if (ui::Slider* changed = handle.Get()) {
                    SliderButton(*changed);
                }
            });
        }
    }
}

void Settings::ToggleButton(ui::Toggle& toggle)
{
    if (Preferences* stored = Stored()) {
        // The name of the control's object is the preference key, so it must match the key read in
        // `UpdateSettings`. Under another name the pass below would read the old value and move
        // the toggle back.
        stored->SetInt(toggle.gameObject().name(), toggle.isOn() ? 1 : 0);
    }
    // Has to follow the write, because the pass takes its values from the preferences.
    UpdateSettings();
}

void Settings::SliderButton(ui::Slider& slider)
{
    if (Preferences* stored = Stored()) {
        // The same naming rule holds for sliders: the object of `frameLimit` must be called
        // "fpsLimit" and that of `sensitivity` "touchSensitivity". The raw position is stored, and
        // the pass snaps it where notches exist.
        stored->SetFloat(slider.gameObject().name(), slider.value());
    }
    UpdateSettings();
}

// Shows one page and hides the others, the language page included. An index outside the list, such
// as -1, hides them all.
void Settings::WindowActive(int page)
{
    SetShown(langObject, false);
    for (std::size_t i = 0; i < Windows.size(); ++i) {
        SetShown(Windows[i], static_cast<int>(i) == page);
    }
}

void Settings::OpenLangMenu()
{
    SetShown(langObject, true);
    // Only the page at index 2 gives way to the language page; shorter lists are left alone.
    // `WindowActive` reverses this, since it hides the language page whichever page it opens.
    if (Windows.size() > 2) {
        SetShown(Windows[2], false);
    }
}

void Settings::ChangeLanguage(std::string_view language)
{
    if (Preferences* stored = Stored()) {
        // Stored before anything is torn down, so the scene loaded at the end can find the new
        // language.
        stored->SetString(LanguagePreference, language);
    }
    // The registry and the services go, so that the loaded scene does not keep content held for
    // the previous language.
    if (LoadFiles* registry = LoadFiles::instance.Get()) {
        scenes().Destroy(registry->gameObject());
    }
    if (GPlayService* services = scenes().FindObjectOfType<GPlayService>(true)) {
        scenes().Destroy(services->gameObject());
    }
    if (const GameStart* menu = scenes().FindObjectOfType<GameStart>(true)) {
        // The parent of the menu is destroyed, which takes the menu with it. A menu without a
        // parent is left standing.
        if (Transform* root = menu->transform().parent()) {
            scenes().Destroy(root->gameObject());
        }
    }
    scenes().LoadScene(OriginalGameScene);
}

void Settings::OpenInputSettings()
{
    SetShown(inputSettings, true);
    SetShown(parent, false);
}

void Settings::ReturnVoid()
{
    // Closes both subpages without asking which was open, so one way back serves the language page
    // and the input page.
    SetShown(langObject, false);
    SetShown(inputSettings, false);
    SetShown(parent, true);
    for (GameInputButton* button : scenes().FindObjectsOfType<GameInputButton>(true)) {
        button->UpdateSet();
    }
}

void Settings::UpdateUserTracks()
{
    // Emptied first, so every early return below leaves an empty list and not the tracks of an
    // earlier pass.
    userTracksPath.clear();
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / RadioMusicFolder;
    // The folder is made when it is missing, which gives the player a place to put tracks before
    // any exist.
    if (Status created = CreateFolders(folder); !created) {
        Log::Warning("Settings: the radio folder cannot be made: " + created.message());
        return;
    }
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    if (!files) {
        Log::Warning("Settings: the radio folder cannot be listed: " + files.error());
        return;
    }
    userTracksPath = std::move(files.value());
}

void Settings::SetRes()
{
    const ui::InputField* widthField = width.Get();
    const ui::InputField* heightField = height.Get();
    PlatformService* platform = scenes().services().Find<PlatformService>();
    if (widthField == nullptr || heightField == nullptr || platform == nullptr) {
        return;
    }
    const std::string widthText = const_cast<ui::InputField*>(widthField)->text();
    const std::string heightText = const_cast<ui::InputField*>(heightField)->text();
    try {
        std::size_t widthUsed = 0;
        std::size_t heightUsed = 0;
        // `std::stoi` skips leading spaces, accepts a sign and stops at the first character that
        // is no digit. It throws on empty text and on numbers too large for an int, and the
        // handler below catches both.
        const int w = std::stoi(widthText, &widthUsed);
        const int h = std::stoi(heightText, &heightUsed);
        // Catches trailing text: "1920px" is read as 1920 but uses only 4 of its 6 characters. The
        // exception joins the path of the other bad inputs, so they share one message.
        if (widthUsed != widthText.size() || heightUsed != heightText.size()) {
            throw std::invalid_argument("not a whole number");
        }
        // Zero and negative sizes are not sorted out here; the returned status tells whether the
        // platform took the size.
        if (Status set = platform->SetResolution({w, h}, true); !set) {
            Log::Error("Settings.SetRes: " + set.message());
        }
    } catch (const std::exception&) {
        Log::Error("Settings.SetRes: \"" + widthText + "\" by \"" + heightText + "\" is not a resolution");
    }
}

// Writes under any key without a range check, and does not start a settings pass.
void Settings::SetPrefs(std::string_view name, float value)
{
    if (Preferences* stored = Stored()) {
        stored->SetFloat(name, value);
    }
}

// Unlike `GetFloat`, it gives 0 for a missing key and stores nothing.
float Settings::GetPrefs(std::string_view name)
{
    const Preferences* stored = Stored();
    return stored != nullptr ? stored->GetFloat(name, 0.0F) : 0.0F;
}

// Older handlers

namespace {
// Shifts the slider of the older brightness handler: position 0.5 means normal brightness, 1.0.
constexpr float LegacyBrightnessOffset = 0.5F;
constexpr float LegacyNightVisionBrightness = 3.5F;
constexpr int LegacyHighFrameRate = 60;

bool IsOn(const Handle<ui::Toggle>& toggle)
{
    ui::Toggle* control = toggle.Get();
    return control != nullptr && control->isOn();
}
} // namespace

void Settings::FPS_option()
{
    // Flips the field instead of reading a control. The caption is chosen by the old state: was
    // off, so the text now says 60.
    const bool was = fps_60;
    fps_60 = !fps_60;
    if (ui::Text* caption = HFPSText.Get()) {
        caption->text = std::string("Max FPS: ") + (was ? "30" : "60");
    }
    // Lasts until the next `UpdateSettings`, which sets the frame rate from "fpsLimit".
    RenderSettings::Quality(scenes()).targetFrameRate = fps_60 ? LegacyHighFrameRate : 0;
    if (Preferences* stored = Stored()) {
        // Stored as 1 for 60 frames and 2 otherwise, so 0 is not one of the values written.
        stored->SetInt("fps", fps_60 ? 1 : 2);
    }
}

void Settings::quickLoad()
{
    if (Preferences* stored = Stored()) {
        // On is 2 and off is 1. `GetBool` takes only 1 as on and would read this key the wrong way
        // round.
        stored->SetInt("quickload", IsOn(QuickLoad) ? 2 : 1);
    }
}

// Nothing is stored, and outside the menu the next settings pass switches the flares by
// "roomLights" again.
void Settings::LightFlares() { SwitchLensFlares(IsOn(enableLightFlares)); }

void Settings::StatsOption() { SetShown(Stats, IsOn(enableDebug)); }

void Settings::AudioVolume()
{
    const ui::Slider* slider = audiovolume.Get();
    if (slider == nullptr) {
        return;
    }
    const float volume = const_cast<ui::Slider*>(slider)->value();
    AudioListener::SetVolume(scenes(), volume);
    // Kept under "volume", while `UpdateSettings` sets the listener from "soundVolume"; the two
    // keys are independent.
    SetPrefs("volume", volume);
}

void Settings::Brightness()
{
    const ui::Slider* slider = brightness.Get();
    if (slider == nullptr) {
        return;
    }
    brightnessValue = const_cast<ui::Slider*>(slider)->value() + LegacyBrightnessOffset;
    // The offset is part of the stored number, the night vision factor is not: slider 1.0 stores
    // 1.5, and the effect gets 5.25 while night vision is worn.
    SetPrefs("brightness", brightnessValue);
    if (ScreenBrightness* effect = scenes().FindObjectOfType<ScreenBrightness>()) {
        effect->brightness = brightnessValue * (WearsNightVision(scenes()) ? LegacyNightVisionBrightness : 1.0F);
    }
}

void Settings::FPScounter()
{
    const bool on = IsOn(counter);
    // Switches the same object as the "showFPS" step, so whichever of the two ran last decides
    // whether it is visible.
    SetShown(FPSCounter, on);
    if (Preferences* stored = Stored()) {
        stored->SetInt("fps_counter", on ? 1 : 0);
    }
}

void Settings::Fog_option()
{
    const bool was = fog;
    // Changes the field, the caption and the preference, and touches no render setting. The
    // caption uses the old state: fog that was on is now "Disabled".
    fog = !fog;
    if (ui::Text* caption = fogText.Get()) {
        caption->text = std::string("Fog: ") + (was ? "Disabled" : "Enabled");
    }
    if (Preferences* stored = Stored()) {
        stored->SetInt("fog", fog ? 1 : 0);
    }
}

} // namespace facility
