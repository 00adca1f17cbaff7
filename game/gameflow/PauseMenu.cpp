/*
 * Runs the pause menu from the activation of its object: OnEnable fills in the description, pauses
 * sounds, hides the input and applies the pause rule, and OnDisable takes this back unless the
 * scene ends or the achievements page takes over. Closing therefore means deactivating the object,
 * as Resume and StopHiding do. When a hunting entity is near at the opening, a coroutine closes
 * the menu after a delay. The buttons save, load, leave, or swap the main part for the console or
 * the settings, and Return brings the main part back.
 */
#include "game/gameflow/PauseMenu.hpp"

#include <string>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/entities/VYR049AI.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/AchievementsMenu.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/PauseRule.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/TextTemplate.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr std::string_view RadioObject = "RadioObj";
const Color Red{1.0F, 0.0F, 0.0F, 1.0F};
const Color Green{0.0F, 1.0F, 0.0F, 1.0F};

// The first entity of the type, when it stands nearer the player than the distance.
template <typename Entity>
bool Near(const SceneManager& scenes, const GameObject& player, float distance)
{
    const Entity* entity = scenes.FindObjectOfType<Entity>();
    // An entity at exactly the distance does not count as near, and neither does a missing one.
    return entity != nullptr && Distance(entity->transform().position(), player.transform().position()) < distance;
}

const GameSettings* SettingsService(const SceneManager& scenes) { return scenes.FindObjectOfType<GameSettings>(true); }

} // namespace

const ComponentType& PauseMenu::StaticType()
{
    static const ComponentType type = ComponentType::Define<PauseMenu>("PauseMenu")
                                          .Method("Resume", &PauseMenu::Resume)
                                          .Method("Save", &PauseMenu::Save)
                                          .Method("Load", &PauseMenu::Load)
                                          .Method("Exit", &PauseMenu::Exit)
                                          .Method("Console", &PauseMenu::Console)
                                          .Method("SettingsMenu", &PauseMenu::SettingsMenu)
                                          .Method("Return", &PauseMenu::Return)
                                          .Method("Achievements", &PauseMenu::Achievements);
    return type;
}

void PauseMenu::VisitFields(FieldVisitor& fields)
{
    fields.Field("save", save);
    fields.Field("input", input);
    fields.Field("settings", settings);
    fields.Field("consoleView", consoleView);
    fields.Field("returnButton", returnButton);
    fields.Field("consoleButton", consoleButton);
    fields.Field("fps", fps);
    fields.Field("achievements", achievements);
    fields.Field("Main", Main);
    fields.Field("desc", desc);
}

bool PauseMenu::isShowing() const { return gameObject().activeInHierarchy(); }

// Opening

void PauseMenu::OnEnable()
{
    Describe();
    PauseSounds();
    SetShown(input, false);
    SetShown(consoleButton, true);
    ApplyPauseRule(scenes());
    // Only one countdown may run: one left from an earlier opening would close this one too early.
    if (stopHidingCoroutine) {
        StopCoroutine(stopHidingCoroutine);
        stopHidingCoroutine = {};
    }
    // The distance is checked once, on opening; an entity that comes near later starts no
    // countdown.
    if (HuntedNearby()) {
        stopHidingCoroutine = StartCoroutine(StopHiding());
    }
}

void PauseMenu::Describe()
{
    ui::Text* line = desc.Get();
    if (line == nullptr) {
        return;
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // A copy is made because the placeholders are replaced in place. Without a hub the seed is
    // left blank.
    std::string text(english::PauseDescription);
    ReplaceAll(text, "{0}", DieScreen::DifficultyName(scenes()));
    ReplaceAll(text, "{1}", DieScreen::ShownSaveName(scenes()));
    ReplaceAll(text, "{2}", hub != nullptr ? hub->originalSeed : std::string());
    line->text = text;
}

void PauseMenu::PauseSounds()
{
    pausedSources.clear();
    for (AudioSource* source : scenes().FindObjectsOfType<AudioSource>()) {
        // The radio plays on through the pause, and since it is not noted in the list,
        // ResumeSounds leaves it alone too.
        if (source->name() == RadioObject) {
            continue;
        }
        source->Pause();
        // Handles are kept because a source may be destroyed while the menu is open; ResumeSounds
        // skips those.
        pausedSources.emplace_back(*source);
    }
}

bool PauseMenu::HuntedNearby() const
{
    const GameObject* player = scenes().FindWithTag("Player");
    if (player == nullptr) {
        return false;
    }
    return Near<VYR173AI>(scenes(), *player, HidingDistance) || Near<VYR106AI>(scenes(), *player, HidingDistance) ||
           Near<VYR049AI>(scenes(), *player, HidingDistance);
}

// The player may not hide in the menu from an entity that stands next to them.
Routine PauseMenu::StopHiding()
{
    // The wait is in real seconds, since game time may stand still while the menu is open and the
    // countdown would then not end.
    co_await WaitRealSeconds(HidingSeconds);
    // Cleared first because the deactivation at the end runs OnDisable, which would otherwise try
    // to stop the very coroutine that is still running.
    stopHidingCoroutine = {};
    scenes().time().SetTimeScale(1.0F);
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(GameText("game.menu.a1"));
        if (AudioSource* sound = hub->stopHidingSource.Get()) {
            sound->Play();
        }
    }
    gameObject().SetActive(false);
}

// Closing

void PauseMenu::OnDisable()
{
    // The player closed the menu before the countdown ended; left running, it would show its text
    // and play its sound in the resumed game.
    if (stopHidingCoroutine) {
        StopCoroutine(stopHidingCoroutine);
        stopHidingCoroutine = {};
    }
    if (IsPendingDestroy()) {
        // The game scene ends: the next scene starts at time scale 1 and has none of these objects.
        scenes().time().SetTimeScale(1.0F);
        return;
    }
    // Removes the last answer of Save, so the next opening shows the plain label again.
    if (ui::Text* label = save.Get()) {
        label->text = GameText("game.pause.save");
        label->color = Colors::white;
    }
    // Whatever closed the menu, it opens again on its main buttons.
    Return();
    const AchievementsMenu* page = achievements.Get();
    // The achievements page has taken over, so time, input and sounds stay paused behind it. The
    // next opening of this menu collects the sources afresh.
    if (page != nullptr && page->gameObject().activeInHierarchy()) {
        return;
    }
    scenes().time().SetTimeScale(1.0F);
    SetShown(input, true);
    ResumeSounds();
}

void PauseMenu::ResumeSounds()
{
    for (const Handle<AudioSource>& paused : pausedSources) {
        if (AudioSource* source = paused.Get()) {
            source->UnPause();
        }
    }
    pausedSources.clear();
}

// Buttons

void PauseMenu::Resume() { gameObject().SetActive(false); }

void PauseMenu::Save()
{
    // Saving by hand belongs to the easy setting; with no GM in the scene it is refused as well.
    const GM* difficulty = scenes().FindObjectOfType<GM>(true);
    if (difficulty == nullptr || !difficulty->easy) {
        Answer("game.save.youcantsave", false);
        return;
    }
    // Reaching the threshold exactly already counts as dead, which matches the test for `alive` in
    // Exit.
    if (const Health* vitals = Health::instance.Get();
        vitals != nullptr && vitals->Bloodloss >= Health::DeathThreshold) {
        Answer("game.save.youdied", false);
        return;
    }
    auto* saves = scenes().FindObjectOfType<SavedGames>(true);
    // The order matters: the file is written only after the permission is given.
    if (saves != nullptr && saves->IsSaveAllowed() && saves->Save()) {
        Answer("game.save.saved", true);
        return;
    }
    // A set piece forbids saving now, or the file could not be written.
    Answer("game.save.cantsave", false);
}

void PauseMenu::Answer(std::string_view key, bool saved)
{
    if (ui::Text* label = save.Get()) {
        label->text = GameText(key);
        label->color = saved ? Green : Red;
    }
}

void PauseMenu::Load()
{
    // The menu closes whether or not the load succeeds.
    if (auto* saves = scenes().FindObjectOfType<SavedGames>(true)) {
        (void)saves->LoadGame(saves->CurrentSaveName());
    }
    Resume();
}

// On the hard setting leaving saves by itself, provided that saving is allowed and the player
// lives. The result is not looked at, so a failed save does not keep the player from leaving.
void PauseMenu::Exit()
{
    const GM* difficulty = scenes().FindObjectOfType<GM>(true);
    const Health* vitals = Health::instance.Get();
    auto* saves = scenes().FindObjectOfType<SavedGames>(true);
    // Without a Health object the player counts as alive, as in Save.
    const bool alive = vitals == nullptr || vitals->Bloodloss < Health::DeathThreshold;
    if (difficulty != nullptr && difficulty->hard && saves != nullptr && saves->IsSaveAllowed() && alive) {
        (void)saves->Save();
    }
    DieScreen::LeaveForMenu(scenes());
}

void PauseMenu::Console()
{
    const GameSettings* service = SettingsService(scenes());
    // With the console switched off in the settings, or no settings service, the button does
    // nothing.
    if (service == nullptr || !service->consoleEnabled()) {
        return;
    }
    SetShown(consoleView, true);
    SetShown(returnButton, true);
    SetShown(Main, false);
    SetShown(consoleButton, false);
}

void PauseMenu::SettingsMenu()
{
    SetShown(consoleButton, false);
    if (GameObject* panel = SettingsPanel()) {
        panel->SetActive(true);
    }
    SetShown(Main, false);
}

// OnDisable calls this from whatever view was open, so it sets each part outright instead of
// undoing the last step.
void PauseMenu::Return()
{
    if (GameObject* panel = SettingsPanel()) {
        panel->SetActive(false);
    }
    SetShown(returnButton, false);
    SetShown(consoleButton, true);
    SetShown(consoleView, false);
    SetShown(Main, true);
}

void PauseMenu::Achievements()
{
    AchievementsMenu* page = achievements.Get();
    if (page == nullptr) {
        return;
    }
    page->back_state = AchievementsMenu::BackToPause;
    // The page must be active before Resume: OnDisable looks for it there and would otherwise
    // start time, input and sounds again behind it.
    page->gameObject().SetActive(true);
    Resume();
}

GameObject* PauseMenu::SettingsPanel()
{
    // The panel is looked up on first need and then kept; an empty handle leads to a new search.
    // Without a settings service the result is null, which both callers test.
    if (!settings) {
        if (const GameSettings* service = SettingsService(scenes())) {
            settings = service->settingsPanel();
        }
    }
    return settings.Get();
}

} // namespace facility
