/*
 * Ends a run with the death screen and leads the player out of it. Show opens the screen, fills
 * the save line and prepares the load button; Load then respawns a joined player or loads the
 * saved game, and Quit changes to a menu scene. The showing flag, set in Show and cleared in Hide,
 * keeps a second Show from acting. The button's label and its effect both rest on JoinedPlayer, so
 * the two must keep using the same test.
 */
#include "game/gameflow/DieScreen.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/MenuHop.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/PackBackgrounds.hpp"
#include "game/gameflow/PauseRule.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/TextTemplate.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/EndingScreen.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr std::string_view DeathMessageName = "DeathMSG";
constexpr std::string_view SaveTextName = "SaveText";
constexpr std::string_view LoadButtonName = "LoadGame";
const Color Grey{0.5F, 0.5F, 0.5F, 1.0F};

// The local player's body is the joined second player's: its networked body is not the host's.
bool JoinedPlayer()
{
    // Three things must hold: the local body has a network object, that object is spawned, and its
    // owner is not the host. A game without a spawned network body therefore counts as not joined
    // and takes the saved-game path.
    const Health* vitals = Health::instance.Get();
    const auto* networked = vitals != nullptr ? vitals->GetComponent<NetworkObject>() : nullptr;
    return networked != nullptr && networked->IsSpawned() && networked->OwnerClientId() != kHostClientId;
}

// Recolours the button's label and, if text is given, replaces its words. A null text keeps the
// words, which is how the load button turns grey without being renamed.
void SetLabel(ui::Button& button, const std::string* text, const Color& color)
{
    ui::Text* label = button.gameObject().GetComponentInChildren<ui::Text>(true);
    if (label == nullptr) {
        return;
    }
    if (text != nullptr) {
        OwnText(*label);
        label->text = *text;
    }
    label->color = color;
}

} // namespace

const ComponentType& DieScreen::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<DieScreen>("DieScreen").Method("Load", &DieScreen::Load).Method("Quit", &DieScreen::Quit);
    return type;
}

void DieScreen::VisitFields(FieldVisitor& fields)
{
    fields.Field("menuBlack", menuBlack);
    fields.Field("menuWhite", menuWhite);
    fields.Field("pauseMenu", pauseMenu);
    fields.Field("DS", DS);
    fields.Field("input", input);
}

void DieScreen::Show(const std::string& DeathMSG)
{
    // The first screen that ends the run stays: a death after an ending, or a second fatal call, shows nothing.
    const EndingScreen* ending = scenes().FindObjectOfType<EndingScreen>(true);
    if (showing || (ending != nullptr && ending->isShowing())) {
        Log::Info("DieScreen: the run has already ended; no death screen for: " + DeathMSG);
        return;
    }
    GameObject* root = DS.Get();
    if (root == nullptr) {
        Log::Error("DieScreen: the scene gives the screen no root");
        return;
    }
    // Set only after the root is found, so a Show that failed for want of a root does not block
    // the next one.
    showing = true;
    TakePackBackgrounds();
    root->SetActive(true);
    if (GameObject* hud = input.Get()) {
        hud->SetActive(false);
    }
    ApplyPauseRule(scenes());
    for (ui::Text* text : root->GetComponentsInChildren<ui::Text>()) {
        if (text->name() == DeathMessageName) {
            text->text = DeathMSG;
        } else if (text->name() == SaveTextName) {
            FillSaveText(*text);
        }
    }
    for (ui::Button* button : root->GetComponentsInChildren<ui::Button>()) {
        if (button->name() == LoadButtonName) {
            OfferLoad(*button);
        }
    }
}

void DieScreen::Load()
{
    // Time runs at normal speed again before a respawn or a reload. If neither happens, the pause
    // rule has to be applied once more below, because this line has already overridden it.
    scenes().time().SetTimeScale(1.0F);
    if (JoinedPlayer()) {
        Respawn();
        return;
    }
    auto* saves = scenes().FindObjectOfType<SavedGames>();
    if (saves != nullptr && saves->LoadGame(saves->CurrentSaveName())) {
        Hide();
        return;
    }
    // The saved game has gone since the screen opened: the player stays on the screen with the way to the menu.
    Log::Warning("DieScreen: there is no saved game to load");
    ApplyPauseRule(scenes());
    // The button is switched off as well as greyed, so the failed load cannot be pressed again.
    // The showing flag stays on, since the screen is still open.
    if (GameObject* root = DS.Get()) {
        for (ui::Button* button : root->GetComponentsInChildren<ui::Button>()) {
            if (button->name() == LoadButtonName) {
                button->interactable = false;
                SetLabel(*button, nullptr, Grey);
            }
        }
    }
}

void DieScreen::Quit()
{
    scenes().time().SetTimeScale(1.0F);
    LeaveForMenu(scenes());
}

void DieScreen::LeaveForMenu(SceneManager& scenes)
{
    for (const GameSettings* settings : scenes.FindObjectsOfType<GameSettings>(true)) {
        if (GameObject* counter = settings->frameCounter()) {
            scenes.Destroy(*counter);
        }
    }
    // The menu style is read from the preferences; without them the classic menu is the fallback.
    if (Preferences* stored = scenes.services().Find<Preferences>()) {
        LoadMainMenuByStyle(scenes, *stored);
        return;
    }
    scenes.LoadScene(MainMenuClassicScene);
}

std::string DieScreen::DifficultyName(const SceneManager& scenes)
{
    // A scene without a GM gives the same name as a GM with no flag on.
    const GM* difficulty = scenes.FindObjectOfType<GM>(true);
    return std::string(difficulty != nullptr ? difficulty->GetDifficuty() : english::DifficultyNone);
}

std::string DieScreen::ShownSaveName(const SceneManager& scenes)
{
    // A save called "run.sav" is shown as "run"; without a SavedGames object the name is empty.
    const SavedGames* saves = scenes.FindObjectOfType<SavedGames>(true);
    std::string name = saves != nullptr ? saves->CurrentSaveName() : std::string();
    ReplaceAll(name, SaveGameExtension, "");
    return name;
}

void DieScreen::TakePackBackgrounds()
{
    TakePackPicture(pauseMenu, "pausemenu.jpg");
    TakePackPicture(menuBlack, "menublack.jpg");
    TakePackPicture(menuWhite, "menuwhite.jpg");
}

void DieScreen::FillSaveText(ui::Text& text)
{
    // The template is kept at the first fill, because filling overwrites the placeholders in the
    // text. Later deaths start from the kept copy, so a reload with another save or seed shows the
    // new values.
    if (!saveTextTemplate) {
        saveTextTemplate = TakeTemplate(text);
    }
    std::string filled = *saveTextTemplate;
    // For example, a template "DIFF, SAVENAME, MAPSEED" with hard on, the save "run.sav" and seed
    // 42 becomes "Keter, run, 42". Without a RoomTemplates instance the seed is shown as 0.
    ReplaceAll(filled, "DIFF", DifficultyName(scenes()));
    ReplaceAll(filled, "SAVENAME", ShownSaveName(scenes()));
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    ReplaceAll(filled, "MAPSEED", std::to_string(hub != nullptr ? hub->GeneratorSeed : 0));
    text.text = filled;
}

void DieScreen::OfferLoad(ui::Button& button)
{
    // A joined player gets the respawn label and a usable button whether or not a saved game
    // exists, since Load does not touch the saves for them.
    if (JoinedPlayer()) {
        const std::string respawn(english::Respawn);
        SetLabel(button, &respawn, Colors::white);
        button.interactable = true;
        return;
    }
    const bool saved = SavedGameExists();
    // State and colour are written both ways on each show, because an earlier show or a failed
    // Load may have left the button grey and switched off.
    button.interactable = saved;
    SetLabel(button, nullptr, saved ? Colors::white : Grey);
}

// The saves folder is listed and the names compared whole, so a save name never becomes part of a path.
bool DieScreen::SavedGameExists() const
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    const SavedGames* saves = scenes().FindObjectOfType<SavedGames>(true);
    if (folders == nullptr || saves == nullptr) {
        return false;
    }
    const std::string file = WithExtension(saves->CurrentSaveName(), SaveGameExtension);
    std::error_code error;
    // With an error code passed in, a folder that is missing or cannot be opened gives an empty
    // range instead of an exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(folders->persistent / SaveGameFolder, error)) {
        if (entry.path().filename().string() == file) {
            return true;
        }
    }
    return false;
}

// Brings the joined player back in a fixed order: health first, then the networked body's return,
// then the door check, and last the screen is hidden and the HUD shown. The body and door
// components are optional. Without a Health instance there is nobody to revive, and only the
// screen is hidden.
void DieScreen::Respawn()
{
    Health* vitals = Health::instance.Get();
    if (vitals == nullptr) {
        Hide();
        return;
    }
    vitals->Respawn();
    if (auto* body = vitals->GetComponent<NetworkedPlayer>()) {
        (void)body->ReturnToHost();
    }
    if (auto* doors = vitals->GetComponent<DoorActivation>()) {
        doors->Check();
    }
    Hide();
    if (GameObject* hud = input.Get()) {
        hud->SetActive(true);
    }
}

void DieScreen::Hide()
{
    // Clearing the flag lets a later death open the screen again; it happens even if the root is
    // gone.
    showing = false;
    if (GameObject* root = DS.Get()) {
        root->SetActive(false);
    }
}

} // namespace facility
