#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/GameSettings.hpp"

namespace facility {

class AudioSource;
class GameObject;
class Preferences;
struct Resolution;

namespace ui {
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
} // namespace ui

// The settings panel and the settings service in one: every control of the panel stores its value in the stored
// preferences under its own object name, and UpdateSettings reads them all back and applies them. The menu's
// panel has `MainMenu` on; the game scene's panel has it off and also switches the HUD and the lens flares.
class Settings final : public Behaviour, public GameSettings {
    FACILITY_COMPONENT(Settings)

    // The panel enabled last; never cleared.
    static Handle<Settings> instance;

    // The controls, each named after the key it stores.
    Handle<ui::Toggle> roomLights;
    Handle<ui::Toggle> camEffects;
    Handle<ui::Slider> screenGamma;
    Handle<ui::Slider> textureQuality;
    Handle<ui::Slider> screenResolution;
    Handle<ui::Toggle> antiAlias;
    Handle<ui::Slider> musicVolume;
    Handle<ui::Slider> soundVolume;
    Handle<ui::Toggle> userTracks;
    Handle<ui::Toggle> userTrackMode;
    Handle<ui::Toggle> showHUD;
    Handle<ui::Toggle> enableConsole;
    Handle<ui::Toggle> achPopUps;
    Handle<ui::Toggle> showFPS;
    Handle<ui::Slider> frameLimit;
    Handle<ui::Slider> sensitivity;
    // The menu's own: 3D menu when on, classic when off; read at start-up.
    Handle<ui::Toggle> mainMenuStyle;

    bool MainMenu = false;
    float brightnessValue = 1.0F;
    // Camera effects are off; room events then leave the motion blur alone.
    bool high_fps = false;
    Handle<GameObject> FPSCounter;
    Handle<AudioSource> music;
    Handle<GameObject> blinkHUD;
    Handle<GameObject> sprintHUD;
    Handle<ui::Image> blinkHUDImage;
    Handle<ui::Image> sprintHUDImage;
    Handle<ui::Text> utsText;
    Handle<ui::Text> frameLimitText;

    std::vector<Handle<GameObject>> Windows;
    Handle<GameObject> langObject;
    Handle<GameObject> inputSettings;
    Handle<GameObject> parent;
    Handle<GameObject> settingsGameObject;
    Handle<GameObject> gameInputSettingsReturn;

    // The player's own radio tracks: file names in the "radioMusic" folder of the persistent data folder.
    std::vector<std::string> userTracksPath;

    // Older controls: the saved-game restore reads `audiovolume` and a room event reads `brightness`; the others
    // serve only the older handlers below.
    Handle<ui::Slider> brightness;
    Handle<ui::Slider> audiovolume;
    Handle<ui::InputField> width;
    Handle<ui::InputField> height;
    Handle<ui::Toggle> counter;
    Handle<ui::Text> fogText;
    Handle<ui::Text> HFPSText;
    Handle<ui::Toggle> enableDebug;
    Handle<ui::Toggle> enableLightFlares;
    Handle<ui::Toggle> QuickLoad;
    Handle<GameObject> Stats;
    bool fps_60 = false;
    bool fog = true;

    void VisitFields(FieldVisitor& fields) override;

    void UpdateSettings();
    void AfterLoadUpdate() override;
    [[nodiscard]] bool consoleEnabled() const override;
    [[nodiscard]] bool achievementPopUps() const override;
    [[nodiscard]] GameObject* frameCounter() const override;
    [[nodiscard]] GameObject* settingsPanel() const override;
    // A stored boolean: on only when exactly 1; a missing one reads on and 1 is stored.
    [[nodiscard]] bool GetBool(std::string_view key);
    // A stored float: a missing one reads `fallback`, which is stored; one outside [min, max] reads `fallback`
    // and stays stored as it is.
    [[nodiscard]] float GetFloat(std::string_view key, float min, float max, float fallback);

    // The handlers of the panel's controls and buttons.
    void ToggleButton(ui::Toggle& toggle);
    void SliderButton(ui::Slider& slider);
    void WindowActive(int page);
    void OpenLangMenu();
    void ChangeLanguage(std::string_view language);
    void OpenInputSettings();
    void ReturnVoid();
    void UpdateUserTracks();
    void SetRes();
    void SetPrefs(std::string_view name, float value);
    [[nodiscard]] float GetPrefs(std::string_view name);

    // Older handlers; each stores a preference that nothing reads any more.
    void FPS_option();
    void quickLoad();
    void LightFlares();
    void StatsOption();
    void AudioVolume();
    void Brightness();
    void FPScounter();
    void Fog_option();

    // The snapping of the quality slider: the slider's new value and the quality level 0 to 4.
    struct QualityStep {
        float slider = 0.0F;
        int level = 0;
    };
    [[nodiscard]] static QualityStep SnapTextureQuality(float value);
    // The snapping of the frame-rate slider: 1, 2 or 3 and 30, 60 or 90 frames per second.
    struct FrameStep {
        float slider = 1.0F;
        int framesPerSecond = 30;
    };
    [[nodiscard]] static FrameStep SnapFrameLimit(float value);
    // The display's size scaled, each side rounded to the nearest whole number (halves to even).
    [[nodiscard]] static Resolution ScaledResolution(Resolution native, float scale);

protected:
    void OnEnable() override;
    void Start() override;

private:
    [[nodiscard]] Preferences* Stored() const;
    void BindControls();
    // Reads a boolean, sets its control silently and gives the value.
    bool ReadToggle(std::string_view key, const Handle<ui::Toggle>& toggle);
    float ReadSlider(std::string_view key, const Handle<ui::Slider>& slider, float min, float max, float fallback);
    // Every lens flare loaded, in the scene or a template, and its flicker.
    void SwitchLensFlares(bool on);
    void ApplyQuality(float quality, float resolution, bool multisample, int framesPerSecond);
    void ApplyHud(bool on);
    void ApplyToPlayer(bool blur);
};

} // namespace facility
