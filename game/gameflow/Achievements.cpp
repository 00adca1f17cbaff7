/*
 * Keeps the list of granted achievement ids, shows the pop-up and forwards grants to the account
 * component. GetAchievement is the way in: for an id not yet in achievementsAcquired it calls
 * AcquireAchievement, which stores the id and, if the settings allow, calls ShowPopUp. It then
 * goes on to the account report, for new and repeated grants alike.
 */
#include "game/gameflow/Achievements.hpp"

#include <algorithm>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/PackBackgrounds.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/GameServicesAccount.hpp"
#include "game/interfaces/GameSettings.hpp"

namespace facility {

Handle<Achievements> Achievements::instance;

const ComponentType& Achievements::StaticType()
{
    static const ComponentType type = ComponentType::Define<Achievements>("Achievements");
    return type;
}

void Achievements::VisitFields(FieldVisitor& fields)
{
    fields.Field("achievementsList", achievementsList);
    fields.Field("achievementsAcquired", achievementsAcquired);
    fields.Field("achName", achName);
    fields.Field("achImg", achImg);
    fields.Field("achAnim", achAnim);
    fields.Field("menuBlack", menuBlack);
    fields.Field("menuWhite", menuWhite);
}

void Achievements::OnEnable() { instance = this; }

void Achievements::Start()
{
    TakePackPicture(menuBlack, "menublack.jpg");
    TakePackPicture(menuWhite, "menuwhite.jpg");
}

void Achievements::GetAchievement(const std::string& achievementId)
{
    // The test for repeats is made here only. Calling AcquireAchievement directly with a known id
    // would store it a second time and show the pop-up again.
    if (!Acquired(achievementId)) {
        AcquireAchievement(achievementId);
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // Comes after the local grant, so a game that used the console still records the id and shows
    // the pop-up; only the report is withheld. A missing hub counts as no console use.
    if (hub != nullptr && hub->console_used) {
        return;
    }
    // Every grant is reported; the account layer sends each id once per run of the game.
    auto* account = scenes().FindObjectOfType<GameServicesAccount>(true);
    if (account == nullptr) {
        return;
    }
    // The loop does not stop at a match: if two records share an id, both account ids are
    // reported, while the pop-up shows only the later record.
    for (const AchievementsList& record : achievementsList) {
        if (record.AchID == achievementId) {
            account->GetAchievement(record.androidID);
        }
    }
}

void Achievements::AcquireAchievement(const std::string& achievementId)
{
    // Stored before the settings are looked at, so switching pop-ups off, or having no settings
    // object, costs only the display.
    achievementsAcquired.push_back(achievementId);
    const GameSettings* settings = scenes().FindObjectOfType<GameSettings>(true);
    if (settings == nullptr || !settings->achievementPopUps()) {
        return;
    }
    ShowPopUp(achievementId);
}

void Achievements::ShowPopUp(const std::string& achievementId)
{
    // An id without a record still plays the pop-up, with an empty name and picture, which also
    // clears what the previous one showed.
    const AchievementsList* record = Record(achievementId);
    if (ui::Text* name = achName.Get()) {
        name->text = record != nullptr ? record->AchName : std::string();
    }
    if (ui::Image* picture = achImg.Get()) {
        picture->sprite = record != nullptr ? record->sprite : std::string();
        LoadFiles* content = LoadFiles::instance.Get();
        if (record != nullptr && content != nullptr && !content->original) {
            content->GetSprite(record->AchImgName, *picture);
        }
    }
    if (Animation* popUp = achAnim.Get()) {
        (void)popUp->Play();
    }
}

bool Achievements::Acquired(const std::string& achievementId) const
{
    return std::find(achievementsAcquired.begin(), achievementsAcquired.end(), achievementId) !=
           achievementsAcquired.end();
}

const AchievementsList* Achievements::Record(const std::string& achievementId) const
{
    // Searches from the back to find the last record of the id. The returned pointer points into
    // achievementsList, so it must not be kept across a change to that list.
    const auto found =
        std::find_if(achievementsList.rbegin(), achievementsList.rend(),
                     [&achievementId](const AchievementsList& record) { return record.AchID == achievementId; });
    return found != achievementsList.rend() ? &*found : nullptr;
}

} // namespace facility
