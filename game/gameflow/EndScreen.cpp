/*
 * Plays the end of a run as a timed sequence. Show claims the run with the shown flag, clears away
 * the level's sounds and rooms and starts PlayEnding; that plays the voice clip and starts
 * ShowStatistics, and FillStatistics closes the chain by opening the menu. From the menu,
 * AchievementsLoad and ShowCredits each hide it and open their own page. The shown flag is not
 * cleared again, so one instance plays one ending.
 */
#include "game/gameflow/EndScreen.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/AchievementsMenu.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/PackBackgrounds.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/TextTemplate.hpp"
#include "game/interfaces/DeathScreen.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/machinery/StartBreachSounds.hpp"

namespace facility {

namespace {

// 150 of 255 is about 0.59 on each colour channel, with full opacity.
const Color DimmedLogo{150.0F / 255.0F, 150.0F / 255.0F, 150.0F / 255.0F, 1.0F};

} // namespace

const ComponentType& EndScreen::StaticType()
{
    static const ComponentType type = ComponentType::Define<EndScreen>("EndScreen")
                                          .Method("AchievementsLoad", &EndScreen::AchievementsLoad)
                                          .Method("ShowCredits", &EndScreen::ShowCredits);
    return type;
}

void EndScreen::VisitFields(FieldVisitor& fields)
{
    fields.Field("menuBlack", menuBlack);
    fields.Field("menuWhite", menuWhite);
    fields.Field("pauseMenu", pauseMenu);
    fields.Field("ES", ES);
    fields.Field("Menu", Menu);
    fields.Field("Text", Text);
    fields.Field("input", input);
    fields.Field("rooms", rooms);
    fields.Field("endSound", endSound);
    fields.Field("audio", audio);
    fields.Field("clips", clips);
    fields.Field("achievements", achievements);
    fields.Field("credits", credits);
    fields.Field("logo", logo);
    fields.Field("breachSounds", breachSounds);
}

void EndScreen::Show(int ending)
{
    // The first screen that ends the run stays: no second ending, and no ending over the death screen.
    const DeathScreen* death = scenes().FindObjectOfType<DeathScreen>(true);
    if (shown || (death != nullptr && death->isShowing())) {
        Log::Info("EndScreen: the run has already ended; ending " + std::to_string(ending) + " is not shown");
        return;
    }
    shown = true;
    // Drops the calls that the breach sounds still have scheduled, so they do not go off during
    // the ending.
    if (const GameObject* ambience = breachSounds.Get()) {
        if (auto* breach = ambience->GetComponent<StartBreachSounds>()) {
            breach->CancelInvoke();
        }
    }
    TakePackPicture(pauseMenu, "pausemenu.jpg");
    TakePackPicture(menuBlack, "menublack.jpg");
    TakePackPicture(menuWhite, "menuwhite.jpg");
    AudioSource* sound = endSound.Get();
    // Without loaded content, the clip on the source and the clips list keep the values they
    // already have.
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        if (sound != nullptr) {
            sound->clip = content->SelectedMod.sounds.LightSFX;
        }
        clips = content->SelectedMod.sounds.endings;
    }
    // Granted before the delays, so that the achievement count read in FillStatistics can include
    // these.
    GrantEndAchievements();
    if (Ambience* music = scenes().FindObjectOfType<Ambience>(true)) {
        scenes().Destroy(music->gameObject());
    }
    SetShown(rooms, false);
    SetShown(ES, true);
    SetShown(input, false);
    if (sound != nullptr) {
        sound->Play();
    }
    StartCoroutine(PlayEnding(ending));
}

void EndScreen::GrantEndAchievements()
{
    Achievements* service = Achievements::instance.Get();
    if (service == nullptr) {
        return;
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // A missing RoomTemplates instance counts as a console that was not used. "055" below has no
    // condition, and "keter" needs the hard flag.
    if (hub == nullptr || !hub->console_used) {
        service->GetAchievement("console");
    }
    service->GetAchievement("055");
    if (const GM* difficulty = scenes().FindObjectOfType<GM>(true); difficulty != nullptr && difficulty->hard) {
        service->GetAchievement("keter");
    }
}

Routine EndScreen::PlayEnding(int ending)
{
    co_await WaitSeconds(ClipDelay);
    // The sign is tested before the cast, because a negative number would turn into a huge index.
    // The size test then guards the list access, and an empty handle inside the list also counts
    // as unknown.
    const bool known = ending >= 0 && static_cast<std::size_t>(ending) < clips.size() && clips[ending];
    if (!known) {
        // Without the ending's voice the screen goes straight on to the statistics and the menu.
        Log::Warning("EndScreen: the ending list has no clip for ending " + std::to_string(ending));
        // On this path the statistics appear 2 s after Show; with a clip they appear after 4 s,
        // once both delays have passed.
        FillStatistics();
        co_return;
    }
    if (AudioSource* sound = endSound.Get()) {
        sound->PlayOneShot(clips[static_cast<std::size_t>(ending)]);
    }
    StartCoroutine(ShowStatistics());
}

Routine EndScreen::ShowStatistics()
{
    co_await WaitSeconds(StatisticsDelay);
    FillStatistics();
}

void EndScreen::FillStatistics()
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    const Achievements* service = Achievements::instance.Get();
    const int count = hub != nullptr ? hub->roomsCount : 0;
    // The number found is capped at the number of rooms, so 32 found out of 30 is shown as
    // "30/30".
    const int found = hub != nullptr ? std::min(hub->roomsFounded, count) : 0;
    if (ui::Text* statistics = Text.Get()) {
        // The template need not be stored as on the death screen, because the statistics are
        // filled once per instance.
        std::string text = TakeTemplate(*statistics);
        ReplaceAll(text, "ROOM_COUNT", std::to_string(found) + "/" + std::to_string(count));
        ReplaceAll(text, "REFINED_COUNT", std::to_string(hub != nullptr ? hub->itemsRefined : 0));
        ReplaceAll(text, "ACHIEVEMENTS_UNLOCKED",
                   std::to_string(service != nullptr ? service->achievementsAcquired.size() : 0));
        ReplaceAll(text, "ALL_ACHIEVEMENTS", std::to_string(service != nullptr ? service->achievementsList.size() : 0));
        statistics->text = text;
    }
    // Repeats the hiding done in Show, so rooms switched on again during the delays do not stay
    // visible behind the menu.
    SetShown(rooms, false);
    SetShown(Menu, true);
}

void EndScreen::AchievementsLoad()
{
    if (AchievementsMenu* page = achievements.Get()) {
        // The way back is set before the page is activated, so it is already in place when the
        // page's enabling code runs.
        page->back_state = AchievementsMenu::BackToEnd;
        page->gameObject().SetActive(true);
    }
    SetShown(Menu, false);
}

void EndScreen::ShowCredits()
{
    // Stops the light sound or voice that may still be playing, so that it does not run under the
    // credits' own music.
    if (AudioSource* sound = endSound.Get()) {
        sound->Stop();
    }
    SetShown(Menu, false);
    if (ui::Image* dimmed = logo.Get()) {
        dimmed->color = DimmedLogo;
    }
    SetShown(credits, true);
}

} // namespace facility
