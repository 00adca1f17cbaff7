/*
 * Runs the main menu, from its windows, seed field and difficulty toggles to the lists of saves
 * and maps, and hands the player's choice to the game scene. `menu3d` picks between two layouts,
 * which number their windows differently but share the same lists and fields. `New`, `Connect`,
 * `Load` and `LoadSave` first write the choice into the `mmp` record and then schedule `LoadScene`
 * by name, so the record is complete before the scene changes. Web and cloud answers come back
 * through callbacks that hold a handle to the menu and do nothing once it is gone.
 */
#include "game/gameflow/GameStart.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/RandomStream.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/gameservices/GameServices.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/platform/PlatformService.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Dropdown.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/Settings.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/content/TouchLayout.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/interfaces/AdDisplay.hpp"
#include "game/interfaces/GameServicesAccount.hpp"

namespace facility {

namespace {

// 36 characters, drawn with equal chance by `GenerateRandomSeed`.
constexpr std::string_view SeedCharacters = "qwertyuiopasdfghjklzxcvbnm0123456789";
constexpr int FixedSeedOdds = 15;
constexpr int MinSeedLength = 4;
constexpr int MaxSeedLength = 8;
// `GetIntFromSeed` shifts by 0 to 23 and then starts again at 0.
constexpr unsigned ShiftCycle = 24;

constexpr std::string_view GameScene = "GRID_Generation";
constexpr double LoadingDelay = 0.5;
constexpr int ListWindow = 1;
// Window numbers depend on the layout: index 1 is the list in the 3D menu but the new-game window
// in the classic one, whose list is index 2.
constexpr int ClassicListWindow = 2;
constexpr int SettingsWindow = 2;
// Index into `Buttons`, not `Windows`: this button is shown exactly when the other main buttons
// are hidden.
constexpr int WindowBack = 2;
constexpr int ScreenWindows = 5; // windows 0 to 4 belong to the main screen's switching
constexpr int ScreenButtons = 8;
constexpr int MapSaveVersion = 8;
constexpr std::size_t MaxTextBytes = 64 * 1024;
constexpr std::size_t MaxCloudSaveBytes = 16 * 1024 * 1024;

constexpr std::string_view MapFolder = "maps";
constexpr std::string_view MapExtension = ".zqmap";
constexpr std::string_view Map2Extension = ".zqmap2";
constexpr std::string_view VersionPreference = "version";
constexpr std::string_view VersionFile = "version.txt";
constexpr std::string_view ChangesFile = "changes.txt";
constexpr std::string_view CrouchLayoutKey = "CrouchButton_x";
constexpr std::string_view BlinkButtonName = "BlinkButton";
constexpr std::array<std::string_view, 5> PackPictures = {"menuwhite", "menublack", "back", "173back", "QuickLoading"};

const Color Red{1.0F, 0.0F, 0.0F, 1.0F};
constexpr float RefusedButtonAlpha = 0.35F;

// Returns the text component that displays the field's content, or null when the field, its
// display object or the component is absent. Callers must test the result.
ui::Text* SeedText(const Handle<ui::InputField>& field)
{
    const ui::InputField* input = field.Get();
    if (input == nullptr) {
        return nullptr;
    }
    const GameObject* shown = input->textComponent.Get();
    return shown != nullptr ? shown->GetComponent<ui::Text>() : nullptr;
}

std::string FieldText(const Handle<ui::InputField>& field)
{
    ui::InputField* input = field.Get();
    return input != nullptr ? input->text() : std::string();
}

// Sets the text without raising the field's change event. The colour goes on the separate display
// component, so either half still works when the other is absent.
void SetFieldText(const Handle<ui::InputField>& field, std::string text, const Color& color)
{
    if (ui::InputField* input = field.Get()) {
        input->SetTextWithoutNotify(std::move(text));
    }
    if (ui::Text* shown = SeedText(field)) {
        shown->color = color;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A port typed for joining: a whole number from 0 to 65535, nothing else.
std::optional<int> ParsePort(std::string_view text)
{
    // The five-character limit keeps `value` at 99999 or less, so it cannot overflow before the
    // range test below. "65535" passes, "65536" fails there, and "00080" gives 80.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 65535 ? std::optional<int>(value) : std::nullopt;
}

// Reads a whole number from a downloaded text. Blanks are dropped at both ends and zero bytes at
// the back, so "42\r\n" gives 42, while "4.2", "-1" and a blank text give nothing.
std::optional<int> ParseVersion(std::string_view text)
{
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\0')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    // Nine digits make at most 999999999, which fits a 32-bit int; a tenth digit could overflow
    // it.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// A web answer that carries the file asked for; an error page counts as a failed request.
bool Answered(const HttpResult& result) { return result.ok && result.status >= 200 && result.status < 300; }

// Gathers the widgets of one type below `entry` whose own object bears the given name. The result
// may be empty or hold several, so callers loop over it or test it before taking the first.
template <typename Widget>
std::vector<Widget*> ChildrenNamed(const GameObject& entry, std::string_view name)
{
    std::vector<Widget*> found;
    for (Widget* widget : entry.GetComponentsInChildren<Widget>(true)) {
        if (widget->gameObject().name() == name) {
            found.push_back(widget);
        }
    }
    return found;
}

// Makes `action` the button's single click action. The stored targets and methods are cleared
// along with the listeners, because whatever stays behind would run beside the new action.
void ReplaceClick(ui::Button& button, std::function<void()> action)
{
    button.onClickTargets.clear();
    button.onClickMethods.clear();
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener(std::move(action));
}

} // namespace

const ComponentType& GameStart::StaticType()
{
    // Built once, on the first call. The strings are the names by which methods are reached:
    // `StartLoading` and `Load` pass "LoadScene" to `Invoke`, so renaming that entry means
    // changing those calls too.
    static const ComponentType type = ComponentType::Define<GameStart>("GameStart")
                                          .Method("NewGame", &GameStart::NewGame)
                                          .Method("NewGameMap", &GameStart::NewGameMap)
                                          .Method("LoadMapButton", &GameStart::LoadMapButton)
                                          .Method("Deselect", &GameStart::Deselect)
                                          .Method("New", &GameStart::New)
                                          .Method("Connect", &GameStart::Connect)
                                          .Method("Load", &GameStart::Load)
                                          .Method("LoadScene", &GameStart::LoadScene)
                                          .Method("Back", &GameStart::Back)
                                          .Method("SettingsMenu", &GameStart::SettingsMenu)
                                          .Method("Credits", &GameStart::Credits)
                                          .Method("Mods", &GameStart::Mods)
                                          .Method("COOPWindow", &GameStart::COOPWindow)
                                          .Method("Achievements", &GameStart::Achievements)
                                          .Method("OpenDiscordPage", &GameStart::OpenDiscordPage)
                                          .Method("OpenPatreonPage", &GameStart::OpenPatreonPage)
                                          .Method("OpenGPlay", &GameStart::OpenGPlay)
                                          .Method("closeAllNew", &GameStart::closeAllNew)
                                          .Method("Exit", &GameStart::Exit)
                                          .Method("GetVersion", &GameStart::GetVersion)
                                          .Method("CheckPrevVersion", &GameStart::CheckPrevVersion)
                                          .Method("WhatChanged", &GameStart::WhatChanged)
                                          .Method("LoadGame", &GameStart::LoadGame)
                                          .Method("LoadMaps", &GameStart::LoadMaps)
                                          .Method("LoadCloudSaves", &GameStart::LoadCloudSaves);
    return type;
}

void GameStart::VisitFields(FieldVisitor& fields)
{
    // Each member is tied to a string key, so the key has to stay the same even if the member is
    // renamed. `listPanels` has no entry, since it is filled while the menu runs.
    fields.Field("Buttons", Buttons);
    fields.Field("Windows", Windows);
    fields.Field("vyrlogo", vyrlogo);
    fields.Field("mapSeed", mapSeed);
    fields.Field("Name", Name);
    fields.Field("ip", ip);
    fields.Field("port", port);
    fields.Field("drop", drop);
    fields.Field("MainMenuRooms", MainMenuRooms);
    fields.Field("mmp", mmp);
    fields.Field("intro", intro);
    fields.Field("LoadPanel", LoadPanel);
    fields.Field("loadParent", loadParent);
    fields.Field("WaitWindow", WaitWindow);
    fields.Field("bundleVersion", bundleVersion);
    fields.Field("WC", WC);
    fields.Field("NV", NV);
    fields.Field("changes", changes);
    fields.Field("noSavesFound", noSavesFound);
    fields.Field("diff", diff);
    fields.Field("diffDesc", diffDesc);
    fields.Field("mapButton", mapButton);
    fields.Field("loadSaveWindow", loadSaveWindow);
    fields.Field("menu3d", menu3d);
    fields.Field("cloudSavesButton", cloudSavesButton);
    fields.Field("chatGroupAddress", chatGroupAddress);
    fields.Field("donationAddress", donationAddress);
    fields.Field("storeAddress", storeAddress);
}

void GameStart::Start()
{
    // With no crouch button position stored, the four layout values of the blink button are
    // deleted, so it does not keep an earlier placement.
    if (Preferences* stored = scenes().services().Find<Preferences>();
        stored != nullptr && !stored->HasKey(CrouchLayoutKey)) {
        for (const std::string_view part : {"_x", "_y", "_scale_x", "_scale_y"}) {
            stored->DeleteKey(TouchKey(BlinkButtonName, part));
        }
    }
    // The order must match `diff`: index 0 is `Safe`, 1 is `Euclid`, 2 is `Keter`, the same
    // indices those methods pass to `ChooseDifficulty`. Extra toggles get no handler.
    void (GameStart::*const handlers[])() = {&GameStart::Safe, &GameStart::Euclid, &GameStart::Keter};
    for (std::size_t d = 0; d < diff.size() && d < std::size(handlers); ++d) {
        if (ui::Toggle* toggle = diff[d].Get()) {
            // The new value is ignored because the handler reads the toggle itself. It has to run
            // on switching off as well, since that is when `checkDiff` may need to switch the
            // toggle back on.
            toggle->onValueChanged.AddListener([self = Handle<GameStart>(*this), handler = handlers[d]](bool) {
                if (GameStart* menu = self.Get()) {
                    (menu->*handler)();
                }
            });
        }
    }
    if (menu3d) {
        // All rooms are hidden first, so that exactly the one drawn below is visible whatever the
        // scene had switched on.
        for (const Handle<GameObject>& room : MainMenuRooms) {
            SetShown(room, false);
        }
        if (!MainMenuRooms.empty()) {
            // A cosmetic draw: the menu never moves the level's generator.
            SetShown(MainMenuRooms[static_cast<std::size_t>(
                         Random::Cosmetic().Range(0, static_cast<int>(MainMenuRooms.size())))],
                     true);
        }
        MainScreen();
        SetShown(WaitWindow, false);
        // The 3D menu stops here; the picture replacement below applies to the classic menu alone.
        return;
    }
    LoadFiles* registry = LoadFiles::instance.Get();
    // Without a registry, or with `original` set, the images keep the pictures they came with.
    if (registry == nullptr || registry->original) {
        return;
    }
    for (ui::Image* image : gameObject().GetComponentsInChildren<ui::Image>()) {
        if (std::find(PackPictures.begin(), PackPictures.end(), image->sprite) != PackPictures.end()) {
            registry->GetSprite(image->sprite, *image);
        }
    }
}

// Screens

void GameStart::ShowMainButtons(bool shown)
{
    // With `shown` true, buttons 0, 1 and 3 to 7 appear and button 2 disappears; with false it is
    // the reverse. Buttons from index 8 on are not touched, and a shorter array is accepted.
    for (int i = 0; i < ScreenButtons && i < static_cast<int>(Buttons.size()); ++i) {
        SetShown(Buttons[static_cast<std::size_t>(i)], i == WindowBack ? !shown : shown);
    }
}

void GameStart::MainScreen()
{
    SetShown(vyrlogo, true);
    ShowMainButtons(true);
    for (int i = 0; i < ScreenWindows && i < static_cast<int>(Windows.size()); ++i) {
        SetShown(Windows[static_cast<std::size_t>(i)], false);
    }
}

// Opens window `k` of the first five in place of the logo and main buttons. Windows from index 5
// on keep their state, and a `k` outside 0 to 4 leaves all five hidden.
void GameStart::WindowScreen(int k)
{
    SetShown(vyrlogo, false);
    ShowMainButtons(false);
    for (int i = 0; i < ScreenWindows && i < static_cast<int>(Windows.size()); ++i) {
        SetShown(Windows[static_cast<std::size_t>(i)], i == k);
    }
}

// Unlike `WindowScreen`, this covers the whole array and leaves the logo and buttons alone. An
// index outside the array hides every window.
void GameStart::ShowOnlyWindow(int k)
{
    for (std::size_t i = 0; i < Windows.size(); ++i) {
        SetShown(Windows[i], static_cast<int>(i) == k);
    }
}

void GameStart::WindowButton(int n) { WindowActive(n); }

// Takes a menu code of the classic layout, which is not always a window index: 4 opens window 2
// with maps, 5 opens window 1 and 8 opens window 4. A code without its own case is used as the
// index directly.
void GameStart::WindowActive(int n)
{
    switch (n) {
    case 1:
        ShowOnlyWindow(1);
        // The description is set here only if the first toggle is on; for the others it was
        // already set by `ChooseDifficulty` when they were chosen.
        if (!diff.empty() && diff[0].Get() != nullptr && diff[0].Get()->isOn()) {
            if (ui::Text* description = diffDesc.Get()) {
                description->text = GameText("mm.safeDesc");
            }
        }
        // In the classic menu a visible map button is what tells `New` that a map is chosen.
        // Hiding it and drawing a seed therefore go together: otherwise the random seed would be
        // taken for a map name.
        SetShown(mapButton, false);
        FreshSeed(false);
        return;
    case 2:
        ShowOnlyWindow(2);
        if (ui::Text* caption = loadSaveWindow.Get()) {
            caption->text = GameText("mm.lg");
        }
        LoadGame();
        return;
    case 4:
        // `LoadGame` may have left this notice on, and `LoadMaps` does not change it.
        SetShown(noSavesFound, false);
        ShowOnlyWindow(2);
        if (ui::Text* caption = loadSaveWindow.Get()) {
            caption->text = GameText("mm.lm");
        }
        LoadMaps();
        return;
    case 5:
        // Returns to the new-game window without a new seed, because `LoadMap` has just put the
        // map's file name in that field.
        ShowOnlyWindow(1);
        return;
    case 8:
        ShowOnlyWindow(4);
        return;
    case 9:
        ShowOnlyWindow(Windows.size() > 5 ? 5 : 4);
        return;
    default:
        ShowOnlyWindow(n);
    }
}

// Replaces the seed field's content with a random seed. It draws from the cosmetic stream, as the
// room choice in `Start` does, so opening a window does not move the level's generator.
void GameStart::FreshSeed(bool black)
{
    SetFieldText(mapSeed, GenerateRandomSeed(Random::Cosmetic()), black ? Colors::black : Colors::white);
}

// Changes caption and click action together. They must agree, because in the 3D menu `New` reads
// the caption to learn whether a map is chosen.
void GameStart::SetMapButton(std::string_view captionKey, void (GameStart::*action)())
{
    GameObject* button = mapButton.Get();
    if (button == nullptr) {
        return;
    }
    if (auto* caption = button->GetComponentInChildren<ui::Text>(true)) {
        caption->text = GameText(captionKey);
    }
    if (auto* click = button->GetComponent<ui::Button>()) {
        ReplaceClick(*click, [self = Handle<GameStart>(*this), action] {
            if (GameStart* menu = self.Get()) {
                (menu->*action)();
            }
        });
    }
}

// Opens the 3D new-game window from a clean state: the button offers map loading again and a
// random seed replaces whatever the field held, including a map name.
void GameStart::NewGame()
{
    SetMapButton("mm.lm", &GameStart::LoadMapButton);
    FreshSeed(true);
    WindowScreen(0);
}

// Reopens the new-game window with seed and map choice untouched, unlike `NewGame`.
void GameStart::NewGameMap() { WindowScreen(0); }

void GameStart::LoadMapButton()
{
    SetShown(noSavesFound, false);
    WindowScreen(ListWindow);
    LoadMaps();
}

// Marks a map as chosen. The file name goes into the seed field, in red to set it apart from a
// seed, and `New` later reads it from there. The second half of the mark is the "mm.des" caption
// in the 3D menu and the visible button in the classic one.
void GameStart::LoadMap(const std::string& fileName)
{
    SetFieldText(mapSeed, fileName, Red);
    if (menu3d) {
        WindowScreen(0);
        SetMapButton("mm.des", &GameStart::Deselect);
        return;
    }
    SetShown(mapButton, true);
    WindowActive(5);
}

// Undoes `LoadMap`. Both branches clear the mark and draw a new seed, so the file name cannot stay
// behind and be read as a seed.
void GameStart::Deselect()
{
    if (menu3d) {
        NewGame();
        return;
    }
    WindowActive(1);
}

// Difficulty

void GameStart::ChooseDifficulty(int d, std::string_view descriptionKey)
{
    const auto index = static_cast<std::size_t>(d);
    ui::Toggle* own = index < diff.size() ? diff[index].Get() : nullptr;
    // Makes the toggles act as one group: switching one on clears the rest. With Euclid on, a
    // click on Keter runs this with `d` 2 and switches Euclid off.
    if (own != nullptr && own->isOn()) {
        for (std::size_t i = 0; i < diff.size(); ++i) {
            if (ui::Toggle* other = diff[i].Get(); other != nullptr && i != index) {
                // Without notification, or each cleared toggle would run its own handler in the
                // middle of this one.
                other->SetIsOnWithoutNotify(false);
            }
        }
        if (ui::Text* description = diffDesc.Get()) {
            description->text = GameText(descriptionKey);
        }
    }
    // Covers the toggle being switched off: clicking Euclid while it is the active one leaves none
    // on, and this call turns Euclid back on.
    checkDiff(d);
}

void GameStart::Safe() { ChooseDifficulty(0, "mm.safeDesc"); }

void GameStart::Euclid() { ChooseDifficulty(1, "mm.euclidDesc"); }

void GameStart::Keter() { ChooseDifficulty(2, "mm.keterDesc"); }

// Keeps at least one difficulty on. If any toggle is on nothing changes; otherwise toggle `d` is
// restored silently, so its handler does not run again.
void GameStart::checkDiff(int d)
{
    for (const Handle<ui::Toggle>& toggle : diff) {
        if (ui::Toggle* control = toggle.Get(); control != nullptr && control->isOn()) {
            return;
        }
    }
    if (ui::Toggle* own =
            static_cast<std::size_t>(d) < diff.size() ? diff[static_cast<std::size_t>(d)].Get() : nullptr) {
        own->SetIsOnWithoutNotify(true);
    }
}

// Starting

void GameStart::HideRooms()
{
    for (const Handle<GameObject>& room : MainMenuRooms) {
        SetShown(room, false);
    }
}

// Final step of `New`, `Connect` and `LoadSave`; the record must be filled before this call. The
// wait window appears at once and the scene change follows half a second later.
void GameStart::StartLoading()
{
    SetShown(WaitWindow, true);
    if (AdDisplay* ads = scenes().FindObjectOfType<AdDisplay>(true)) {
        ads->HideBanner();
    }
    Invoke("LoadScene", LoadingDelay);
}

void GameStart::New()
{
    MainMenuPreferences* record = mmp.Get();
    if (record == nullptr) {
        Log::Error("GameStart.New: the menu has no hand-over record");
        return;
    }
    const std::string saveName = TypedSaveName(FieldText(Name));
    // An absent toggle counts as off, both here and for the difficulties below.
    record->intro = intro.Get() != nullptr && intro.Get()->isOn();
    const auto chosen = [this](std::size_t d) {
        return d < diff.size() && diff[d].Get() != nullptr && diff[d].Get()->isOn();
    };
    record->easy = chosen(0);
    record->normal = chosen(1);
    record->hard = chosen(2);
    record->server = true;
    const GameObject* button = mapButton.Get();
    // The classic menu shows this button only while a map is chosen, so its visibility is enough
    // there. The 3D menu also uses it to offer map loading, so there the caption has to be the
    // deselect text as well.
    bool mapChosen = button != nullptr && button->activeSelf();
    if (mapChosen && menu3d) {
        const auto* caption = button->GetComponentInChildren<ui::Text>(true);
        mapChosen = caption != nullptr && caption->text == GameText("mm.des");
    }
    const std::string seed = FieldText(mapSeed);
    // The same field holds either a map file name or a seed, and just one of the two is recorded.
    // An empty field without a map leaves the record's seed values as they were.
    if (mapChosen) {
        record->mapName = seed;
    } else if (!seed.empty()) {
        record->mapSeed = GetIntFromSeed(seed);
        // The typed text is kept beside the number, since the seed cannot be worked back from the
        // hash.
        record->originalSeed = seed;
    }
    HideRooms();
    const Settings* settings = Settings::instance.Get();
    // The slider's value is applied before loading; with no settings object or slider the volume
    // stays as it is.
    if (ui::Slider* volume = settings != nullptr ? settings->soundVolume.Get() : nullptr) {
        AudioListener::SetVolume(scenes(), volume->value());
    }
    record->saveName = saveName;
    StartLoading();
}

void GameStart::Connect()
{
    MainMenuPreferences* record = mmp.Get();
    if (record == nullptr) {
        Log::Error("GameStart.Connect: the menu has no hand-over record");
        return;
    }
    // The record's role flag is written by every way of starting: false here, true in `New`,
    // `Load` and `LoadSave`. A choice made after a refused port therefore sets its own role.
    record->intro = false;
    record->server = false;
    record->ip = FieldText(ip);
    const std::string typed = FieldText(port);
    const std::optional<int> number = ParsePort(typed);
    // A refused port ends the call before the rooms, the volume and the wait window are touched,
    // so the player can correct the entry.
    if (!number) {
        Log::Error("GameStart.Connect: \"" + typed + "\" is not a port from 0 to 65535");
        return;
    }
    record->port = *number;
    HideRooms();
    AudioListener::SetVolume(scenes(), 0.0F);
    StartLoading();
}

// Loads the save behind a list entry. `MakeEntry` named the object after the file, so the name
// recorded here includes the extension.
void GameStart::LoadSave(const GameObject& entry)
{
    MainMenuPreferences* record = mmp.Get();
    if (record == nullptr) {
        return;
    }
    record->server = true;
    record->loadSave = entry.name();
    StartLoading();
}

void GameStart::Load()
{
    MainMenuPreferences* record = mmp.Get();
    ui::Dropdown* list = drop.Get();
    if (record == nullptr || list == nullptr) {
        return;
    }
    const int chosen = list->value();
    // The selected index can fall outside the options, as with an empty list; nothing is hidden or
    // recorded in that case.
    if (chosen < 0 || chosen >= static_cast<int>(list->options.size())) {
        return;
    }
    HideRooms();
    // A restore is always hosted, as from the list's own load button.
    record->server = true;
    record->loadSave = list->options[static_cast<std::size_t>(chosen)];
    SetShown(WaitWindow, true);
    Invoke("LoadScene", LoadingDelay);
}

// Runs through the delayed call by name. The scene change is requested first and the menu's own
// object destroyed after it, so nothing may use this component beyond that point.
void GameStart::LoadScene()
{
    scenes().LoadScene(GameScene);
    scenes().Destroy(gameObject());
}

// Windows of the main screen

void GameStart::Back() { MainScreen(); }

void GameStart::SettingsMenu()
{
    SetShown(vyrlogo, false);
    for (int i = 0; i < ScreenButtons && i < static_cast<int>(Buttons.size()); ++i) {
        // Differs from `WindowScreen` in leaving this button as it was: opened from the main
        // screen, where it is hidden, it stays hidden.
        if (i != WindowBack) {
            SetShown(Buttons[static_cast<std::size_t>(i)], false);
        }
    }
    for (int i = 0; i < ScreenWindows && i < static_cast<int>(Windows.size()); ++i) {
        SetShown(Windows[static_cast<std::size_t>(i)], i == SettingsWindow);
    }
}

void GameStart::Credits() { WindowScreen(3); }

void GameStart::Mods() { WindowScreen(4); }

// Shows window 5, which lies beyond the five that `WindowScreen` switches and so needs its own
// loop. Windows after it keep their state.
void GameStart::COOPWindow()
{
    SetShown(vyrlogo, false);
    ShowMainButtons(false);
    for (std::size_t i = 0; i < Windows.size(); ++i) {
        if (i < ScreenWindows) {
            SetShown(Windows[i], false);
        } else if (i == ScreenWindows) {
            SetShown(Windows[i], true);
        }
    }
}

void GameStart::Achievements()
{
    if (GameServicesAccount* account = scenes().FindObjectOfType<GameServicesAccount>(true)) {
        account->OpenAchievementMenu();
    }
}

// Switches to the content pack named by the entry and restarts the menu. The order matters: the
// choice is stored and the current registry destroyed before the start scene is loaded again, so
// that scene begins with the new preference in place.
void GameStart::ModsChange(const GameObject& entry)
{
    const std::string pack = entry.name();
    // A refused name returns before anything is stored or destroyed, leaving the current pack in
    // use.
    if (Status checked = CheckFileName(pack); !checked) {
        Log::Warning("GameStart.ModsChange: the pack name \"" + pack + "\" is refused: " + checked.message());
        return;
    }
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        stored->SetString(ModPreference, pack);
    }
    if (LoadFiles* registry = LoadFiles::instance.Get()) {
        scenes().Destroy(registry->gameObject());
    }
    scenes().LoadScene(GameStartScene);
    if (Transform* root = transform().parent()) {
        scenes().Destroy(root->gameObject());
    }
}

void GameStart::OpenDiscordPage() { openUrl(chatGroupAddress); }

void GameStart::OpenPatreonPage() { openUrl(donationAddress); }

void GameStart::OpenGPlay() { openUrl(storeAddress); }

// Shared by the three page buttons. An empty address or an absent platform service makes the click
// do nothing, and a failed opening is only logged.
void GameStart::openUrl(std::string_view address)
{
    PlatformService* platform = scenes().services().Find<PlatformService>();
    if (platform == nullptr || address.empty()) {
        return;
    }
    if (Status opened = platform->OpenUrl(address); !opened) {
        Log::Warning("GameStart.openUrl: " + opened.message());
    }
}

void GameStart::closeAllNew()
{
    SetShown(WC, false);
    SetShown(NV, false);
}

void GameStart::Exit()
{
    if (PlatformService* platform = scenes().services().Find<PlatformService>()) {
        platform->Quit();
    }
}

// Version check

void GameStart::GetVersion()
{
    // The comparison runs when the answer arrives, not when `GetVersion` returns. If the request
    // fails, neither branch below happens.
    FetchRepositoryText(VersionFile, [](GameStart& menu, const std::string& text) {
        const std::optional<int> latest = ParseVersion(text);
        if (!latest) {
            Log::Warning("GameStart.GetVersion: the version file holds no number");
            return;
        }
        // With `bundleVersion` 41, an answer of "42" shows `NV` and stops, while "41" or "40" goes
        // on to `CheckPrevVersion`.
        if (menu.bundleVersion < *latest) {
            SetShown(menu.NV, true);
            return;
        }
        menu.CheckPrevVersion();
    });
}

// Asks for the list of changes once per version. A missing preference counts as older, as does a
// lower number: with 40 stored and `bundleVersion` 41 the list is requested and 41 stored, so the
// next call returns early.
void GameStart::CheckPrevVersion()
{
    Preferences* stored = scenes().services().Find<Preferences>();
    if (stored == nullptr) {
        return;
    }
    if (stored->HasKey(VersionPreference) && stored->GetInt(VersionPreference) >= bundleVersion) {
        return;
    }
    WhatChanged();
    stored->SetInt(VersionPreference, bundleVersion);
}

void GameStart::WhatChanged()
{
    // The text is filled in before `WC` is shown, and both wait for a good answer, so a failed
    // request opens no window.
    FetchRepositoryText(ChangesFile, [](GameStart& menu, const std::string& text) {
        if (ui::Text* shown = menu.changes.Get()) {
            shown->text = text;
        }
        SetShown(menu.WC, true);
    });
}

// Asks the pack host for one of its small text files; `onText` runs with a good answer if the menu still stands.
void GameStart::FetchRepositoryText(std::string_view file, TextAnswer onText)
{
    HttpModule* web = scenes().services().Find<HttpModule>();
    const LoadFiles* registry = LoadFiles::instance.Get();
    if (web == nullptr || registry == nullptr || registry->modRepository.empty()) {
        return;
    }
    HttpRequest request;
    // The two parts are joined without a separator, so `modRepository` has to end with one.
    request.url = registry->modRepository + std::string(file);
    request.maxBytes = MaxTextBytes;
    // The answer can come after the menu is destroyed, so the callback holds a handle and looks
    // the menu up again instead of keeping `this`.
    web->Get(*this, std::move(request), [self = Handle<GameStart>(*this), onText](const HttpResult& result) {
        GameStart* menu = self.Get();
        if (menu != nullptr && Answered(result)) {
            onText(*menu, result.Text());
        }
    });
}

// Lists

void GameStart::ClearList()
{
    // Entries already destroyed elsewhere give null and are skipped. The handles are then dropped
    // so that the next list starts empty.
    for (const Handle<GameObject>& entry : listPanels) {
        if (GameObject* object = entry.Get()) {
            scenes().Destroy(*object);
        }
    }
    listPanels.clear();
}

// Adds one row to the current list. `LoadPanel` must be set, which `LoadGame` and `LoadMaps` check
// first, since it is dereferenced here without a test. The object takes the file name as its own
// name, which `LoadSave` and `DeleteSave` read back, and `listPanels` records it for `ClearList`.
GameObject& GameStart::MakeEntry(const std::string& fileName)
{
    GameObject* parentObject = loadParent.Get();
    GameObject& entry = parentObject != nullptr ? scenes().Instantiate(*LoadPanel.Get(), parentObject->transform())
                                                : scenes().Instantiate(*LoadPanel.Get());
    entry.SetName(fileName);
    entry.SetActive(true);
    entry.transform().SetLocalPosition({0.0F, 0.0F, 0.0F});
    entry.transform().SetLocalScale({1.0F, 1.0F, 1.0F});
    listPanels.emplace_back(entry);
    return entry;
}

// Rebuilds the list of saves from the folder and opens the list window. The old rows go first, so
// an early return leaves an empty list instead of an outdated one. `DeleteSave` calls this again
// after a removal.
void GameStart::LoadGame()
{
    ClearList();
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr || LoadPanel.Get() == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / SaveGameFolder;
    // A failure here is logged but does not stop the method; the listing below then decides
    // whether there is anything to show.
    if (Status created = CreateFolders(folder); !created) {
        Log::Warning("GameStart.LoadGame: " + created.message());
    }
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    const bool none = !files || files->empty();
    SetShown(noSavesFound, none);
    SetShown(cloudSavesButton, CloudSavesAvailable());
    if (files) {
        for (const std::string& file : *files) {
            if (!file.ends_with(SaveGameExtension)) {
                continue;
            }
            GameObject& entry = MakeEntry(file);
            // The extension is cut from the caption only; the entry's name keeps it for loading
            // and deleting. The test above guarantees the file name is at least as long as the
            // extension.
            const std::string shownName = file.substr(0, file.size() - SaveGameExtension.size());
            if (auto captions = ChildrenNamed<ui::Text>(entry, "SaveName"); !captions.empty()) {
                captions.front()->text = GameText("mm.sn") + ": " + shownName;
            }
            // A save that fails the check still gets a row, with its load button disabled and the
            // reason in red, so the player can see why and delete it.
            const SaveGameCheck check = CheckSaveGame(folder / file);
            if (!check.loadable()) {
                Log::Warning("GameStart.LoadGame: " + file + " is refused: " + check.problem);
            }
            // The same text field carries the save time of a loadable file, empty if none is
            // recorded, or the reason for a refusal.
            const std::string note =
                check.loadable() ? check.record->SaveTime.value_or("") : GameText(check.refusalKey);
            for (ui::Button* load : ChildrenNamed<ui::Button>(entry, "LoadButton")) {
                load->interactable = check.loadable();
                if (auto* face = load->gameObject().GetComponent<ui::Image>()) {
                    // A button that cannot be used looks faded.
                    face->color.a = check.loadable() ? 1.0F : RefusedButtonAlpha;
                }
                // Captures handles to both the menu and the row, because either may be destroyed
                // before a click. The file name is taken from the row at that moment.
                load->onClick.AddListener([self = Handle<GameStart>(*this), panel = Handle<GameObject>(entry)] {
                    if (GameStart* menu = self.Get(); menu != nullptr && panel) {
                        menu->LoadSave(*panel.Get());
                    }
                });
            }
            for (ui::Button* remove : ChildrenNamed<ui::Button>(entry, "DeleteButton")) {
                remove->onClick.AddListener([self = Handle<GameStart>(*this), panel = Handle<GameObject>(entry)] {
                    if (GameStart* menu = self.Get(); menu != nullptr && panel) {
                        menu->DeleteSave(*panel.Get());
                    }
                });
            }
            for (ui::Text* error : ChildrenNamed<ui::Text>(entry, "ErrorText")) {
                error->text = note;
                error->color = check.loadable() ? Colors::white : Red;
            }
        }
    }
    // The classic menu keeps its list in window 2; window 1 is its new-game window.
    WindowScreen(menu3d ? ListWindow : ClassicListWindow);
}

// Removes the file whose name matches the entry exactly. The name is compared with the folder's
// listing, so one that is not listed there removes nothing.
void GameStart::DeleteSave(const GameObject& entry)
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / SaveGameFolder;
    (void)CreateFolders(folder);
    // A copy is needed because `LoadGame` below destroys the entry while the loop still compares
    // names.
    const std::string name = entry.name();
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    if (!files) {
        return;
    }
    for (const std::string& file : *files) {
        if (file != name) {
            continue;
        }
        std::error_code failed;
        std::filesystem::remove(folder / file, failed);
        if (failed) {
            Log::Warning("GameStart.DeleteSave: " + file + ": " + failed.message());
        }
        // Rebuilds the list after a failed removal too, so it shows what is really in the folder.
        LoadGame();
    }
}

// Fills the list with map files. It does not switch windows, so `LoadMapButton` and `WindowActive`
// open the list before calling it. With no files or an unreadable folder the list is simply left
// empty.
void GameStart::LoadMaps()
{
    ClearList();
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr || LoadPanel.Get() == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / MapFolder;
    (void)CreateFolders(folder);
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    if (!files || files->empty()) {
        return;
    }
    for (const std::string& file : *files) {
        // Both tests are needed: "a.zqmap2" does not end with ".zqmap". The extension stays in the
        // caption, which tells "a.zqmap" from "a.zqmap2".
        if (!file.ends_with(Map2Extension) && !file.ends_with(MapExtension)) {
            continue;
        }
        GameObject& entry = MakeEntry(file);
        for (ui::Text* caption : ChildrenNamed<ui::Text>(entry, "SaveName")) {
            caption->text = GameText("mm.mn") + ": " + file;
        }
        for (ui::Button* load : ChildrenNamed<ui::Button>(entry, "LoadButton")) {
            // The file name itself is captured, so this click does not depend on the row's object
            // name as those of the save list do.
            ReplaceClick(*load, [self = Handle<GameStart>(*this), file] {
                if (GameStart* menu = self.Get()) {
                    menu->LoadMap(file);
                }
            });
        }
        for (ui::Button* remove : ChildrenNamed<ui::Button>(entry, "DeleteButton")) {
            ReplaceClick(*remove, [self = Handle<GameStart>(*this), file] {
                if (GameStart* menu = self.Get()) {
                    menu->DeleteMap(file);
                }
            });
        }
        for (ui::Text* error : ChildrenNamed<ui::Text>(entry, "ErrorText")) {
            // Maps are not checked here, so the panel's message is blanked.
            error->text.clear();
        }
    }
}

void GameStart::DeleteMap(const std::string& fileName)
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        return;
    }
    const std::filesystem::path folder = folders->persistent / MapFolder;
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    if (!files) {
        return;
    }
    // Only a name found in the map folder's own listing is removed; others fall through with no
    // effect.
    for (const std::string& file : *files) {
        if (file != fileName) {
            continue;
        }
        std::error_code failed;
        std::filesystem::remove(folder / file, failed);
        if (failed) {
            Log::Warning("GameStart.DeleteMap: " + file + ": " + failed.message());
        }
        LoadMaps();
    }
}

// Builds the full path of a save file. The folder is created on the way so that a write to the
// returned path can succeed; a failure is ignored here and shows up in that write.
std::string GameStart::GetSaveLocation(std::string_view fileName) const
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    const std::filesystem::path folder =
        (folders != nullptr ? folders->persistent : std::filesystem::path()) / SaveGameFolder;
    (void)CreateFolders(folder);
    return (folder / fileName).string();
}

// The service must exist, be initialised and offer cloud saves. The pointer is tested first
// because the other two calls go through it.
bool GameStart::CloudSavesAvailable() const
{
    const GameServices* services = scenes().services().Find<GameServices>();
    return services != nullptr && services->IsInitialised() && services->HasCloudSaves();
}

void GameStart::LoadCloudSaves()
{
    GameServicesAccount* account = scenes().FindObjectOfType<GameServicesAccount>(true);
    if (!CloudSavesAvailable() || account == nullptr) {
        return;
    }
    // Returns at once; the import starts at index 0 when the names arrive.
    account->GetAllSaveNames([self = Handle<GameStart>(*this)](std::vector<std::string> names) {
        if (GameStart* menu = self.Get()) {
            menu->ImportCloudSave(std::move(names), 0);
        }
    });
}

// One cloud save after the other: each answer arrives in a later frame, and a block that does not read as a
// saved game stops the import with the ones before it kept.
void GameStart::ImportCloudSave(std::vector<std::string> names, std::size_t next)
{
    // Looked up again for each save, because the account object may have gone since the previous
    // step.
    GameServicesAccount* account = scenes().FindObjectOfType<GameServicesAccount>(true);
    // A refused name is skipped and the import goes on, whereas an unreadable block ends it. The
    // check includes the extension because that is the name written to disk.
    while (next < names.size() && CheckFileName(WithExtension(names[next], SaveGameExtension)).ok() == false) {
        Log::Warning("GameStart.LoadCloudSaves: the cloud save name \"" + names[next] + "\" is refused");
        ++next;
    }
    if (account == nullptr || next >= names.size()) {
        return;
    }
    // A separate copy, because the whole list is moved into the callback, which still needs this
    // name for its messages and target path.
    const std::string name = names[next];
    account->CloudToSave(name, [self = Handle<GameStart>(*this), names = std::move(names), next,
                                name](std::vector<std::uint8_t> bytes) mutable {
        GameStart* menu = self.Get();
        if (menu == nullptr) {
            return;
        }
        // The size is tested first, so a block above 16 MiB is not parsed at all. Nothing is
        // written until the bytes have read as a saved game.
        if (bytes.size() > MaxCloudSaveBytes || !ReadLevelSaveable(bytes)) {
            Log::Warning("GameStart.LoadCloudSaves: the cloud save \"" + name + "\" is unreadable; the import stops");
            return;
        }
        const std::string target = menu->GetSaveLocation(WithExtension(name, SaveGameExtension));
        // The view carries an explicit length, so zero bytes inside the save are kept. It points
        // into `bytes`, which outlives the write.
        const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (Status saved = WriteFileAtomic(target, written); !saved) {
            Log::Warning("GameStart.LoadCloudSaves: " + saved.message());
            return;
        }
        // Asking for the next save only after this one is written keeps the order and means one
        // request at a time.
        menu->ImportCloudSave(std::move(names), next + 1);
    });
}

// Turns seed text into the level's number; equal text has to give an equal number, so any change
// here changes what existing seeds mean. For "ab": 'a' is 97, so r becomes 97; 'b' is 98, shifted
// by 1 to 49, and 97 xor 49 is 80, so r becomes 177.
int GameStart::GetIntFromSeed(std::string_view seed)
{
    std::uint32_t r = 0;
    unsigned shift = 0;
    for (const char16_t unit : Utf8ToUtf16(seed)) {
        // Unsigned arithmetic wraps on overflow, which a signed sum may not do. The units are 16
        // bits wide, so at shifts 16 to 23 they contribute zero and the step just doubles r.
        r += r ^ (static_cast<std::uint32_t>(unit) >> shift);
        shift = (shift + 1) % ShiftCycle;
    }
    // Values with the top bit set come out negative, so the result covers the whole int range.
    return static_cast<int>(r);
}

std::string GameStart::GenerateRandomSeed(RandomStream& random)
{
    // The upper bound of `Range` is exclusive, so this draws 0 to 14 and is true one time in
    // fifteen, giving a ready-made text instead of random characters.
    if (random.Range(0, FixedSeedOdds) == 1) {
        // Draws from 1 up to the number of texts, then subtracts 1 for the index: 1 picks the
        // first text.
        const int number = random.Range(1, static_cast<int>(english::SeedTexts.size()) + 1);
        return std::string(english::SeedTexts[static_cast<std::size_t>(number - 1)]);
    }
    // The added 1 makes the largest length reachable, so seeds have 4 to 8 characters.
    const int length = random.Range(MinSeedLength, MaxSeedLength + 1);
    std::string seed;
    for (int i = 0; i < length; ++i) {
        seed += SeedCharacters[static_cast<std::size_t>(random.Range(0, static_cast<int>(SeedCharacters.size())))];
    }
    return seed;
}

} // namespace facility
