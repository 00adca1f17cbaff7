/*
 * Runs the timed use of an item and applies its effect at the end. A StartItem overload notes the
 * source and calls Begin, which holds the player and starts the Run coroutine; Run shows the meter
 * step by step and then calls Complete. Complete picks the effect by item id, ends use mode,
 * releases the player and deactivates this object. The effects write to the Health, ItemsStatus
 * and other player components, and CS links them back to the slot in use.
 */
#include "game/player/ItemStateUi.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemNeighbours.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

constexpr std::string_view WornCodePrefix = "ItemStateS";
constexpr float HeldBlur = 0.8F;
constexpr float WalkBoost = 3.0F;

} // namespace

const ComponentType& ItemStateUi::StaticType()
{
    static const ComponentType type = ComponentType::Define<ItemStateUi>("ItemStateUi");
    return type;
}

void ItemStateUi::VisitFields(FieldVisitor& fields)
{
    fields.Field("metters", metters);
    fields.Field("m", m);
    fields.Field("CS", CS);
    fields.Field("IS", IS);
}

void ItemStateUi::Start()
{
    LoadFiles* content = LoadFiles::instance.Get();
    // The step pictures are replaced only when content is present and its original flag is off;
    // otherwise they stay as the scene has them.
    if (content == nullptr || content->original) {
        return;
    }
    for (const Handle<GameObject>& step : metters) {
        if (auto* picture = step.Get() != nullptr ? step->GetComponent<ui::Image>() : nullptr) {
            content->GetSprite("BlinkMeter.jpg", *picture);
        }
    }
}

void ItemStateUi::StartItem(CellScript& cs, float time)
{
    // The slot is stored before the meter starts because the effect reads it only when the meter
    // has finished.
    CS = &cs;
    Begin(cs.name, time);
}

void ItemStateUi::StartItem(const std::string& cs, float time) { Begin(cs, time); }

void ItemStateUi::StartItem(ItemScript& items, float time)
{
    IS = &items;
    Begin(items.prefab, time);
}

void ItemStateUi::Begin(const std::string& item, float time)
{
    // A restart while a meter is running hides all steps and counts from zero again. The replaced
    // item never reaches Complete, so its effect is not applied.
    SetPlayerHeld(true);
    for (const Handle<GameObject>& step : metters) {
        if (GameObject* shown = step.Get()) {
            shown->SetActive(false);
        }
    }
    m = 0;
    // One meter at a time: a new start replaces a running one.
    StopAllCoroutines();
    StartCoroutine(Run(item, time));
}

// The id is taken by value because the coroutine goes on after Begin has returned, when a
// reference to the caller's string could dangle.
Routine ItemStateUi::Run(std::string item, float time)
{
    for (;;) {
        co_await WaitSeconds(time);
        // The check follows the wait, so the full meter stays visible for one more interval. If
        // Steps were 3, steps would appear after waits 1, 2 and 3, and Complete would run after
        // the fourth.
        if (m >= Steps) {
            break;
        }
        // A metters list shorter than Steps, or an empty entry in it, shows nothing for that step
        // but still takes its time.
        if (static_cast<std::size_t>(m) < metters.size()) {
            if (GameObject* step = metters[static_cast<std::size_t>(m)].Get()) {
                step->SetActive(true);
            }
        }
        ++m;
    }
    Complete(item);
}

// Disabling the CharacterController is what holds the player. It is a plain switch and not a
// counter, so one release undoes any number of holds.
void ItemStateUi::SetPlayerHeld(bool held)
{
    if (const GameObject* player = scenes().FindWithTag("Player")) {
        if (auto* collider = player->GetComponent<CharacterController>()) {
            collider->SetEnabled(!held);
        }
    }
}

void ItemStateUi::ConsumeSlot()
{
    if (CellScript* slot = CS.Get()) {
        slot->DeleteItem();
    }
}

// An id that matches no branch has no effect but still runs the closing steps, so the player is
// not left held.
void ItemStateUi::Complete(const std::string& item)
{
    if (item == "finefirstaid") {
        FineFirstAid();
    } else if (item == "firstaid") {
        FirstAid();
    } else if (item == "firstaid2") {
        FirstAid2();
    } else if (item == "vest") {
        Vest(2);
    } else if (item == "finevest") {
        Vest(3);
    } else if (item == "hazmat") {
        HazmatSuit();
    } else if (item.starts_with(WornCodePrefix)) {
        int code = 0;
        const char* end = item.data() + item.size();
        // The whole rest of the id must be a number: "ItemStateS12" gives code 12, while
        // "ItemStateS" and "ItemStateS1x" do nothing.
        if (const auto parsed = std::from_chars(item.data() + WornCodePrefix.size(), end, code);
            parsed.ec == std::errc() && parsed.ptr == end) {
            WornCode(code);
        }
    }
    if (Inventory* inventory = Inventory::instance.Get()) {
        inventory->useitem = false;
    }
    SetPlayerHeld(false);
    gameObject().SetActive(false);
}

void ItemStateUi::FineFirstAid()
{
    if (Health* health = Health::instance.Get()) {
        health->Bloodloss = 0.0F;
        health->Injuries = std::max(0.0F, health->Injuries - 2.0F);
        // Comparing with exactly zero works because the clamp above yields 0.0 itself. Injuries of
        // 1.5 drop to 0 and show a1, 3.5 drop to 1.5 and show a2, and 2.5 drop to 0.5 and show a3.
        const char* key = health->Injuries == 0.0F   ? "game.inv.finefirstaid.a1"
                          : health->Injuries >= 1.0F ? "game.inv.finefirstaid.a2"
                                                     : "game.inv.finefirstaid.a3";
        ItemNeighbours::ShowKey(key);
    }
    ConsumeSlot();
}

void ItemStateUi::FirstAid()
{
    if (Health* health = Health::instance.Get()) {
        health->Bloodloss = std::max(0.0F, health->Bloodloss - static_cast<float>(Random::Range(10, 20)));
        const float injuries = health->Injuries;
        // The bands are chosen by the injuries before treatment. Above 2.5 one kit cannot go below
        // 2.5, so 2.7 ends between 2.5 and 2.7 at the lowest roll of 0.3 or higher, that is at
        // 2.5.
        if (injuries > 2.5F) {
            ItemNeighbours::ShowKey("game.inv.firstaid.a1");
            health->Injuries = std::max(2.5F, injuries - Random::Range(0.3F, 0.7F));
        } else if (injuries >= 1.0F) {
            health->Injuries = std::max(0.5F, injuries - Random::Range(0.5F, 1.0F));
            // Here the message depends on the treated value: 1.2 always ends below 1.0 and shows
            // a3, while 2.4 ends at 1.4 or more and shows a2.
            ItemNeighbours::ShowKey(health->Injuries >= 1.0F ? "game.inv.firstaid.a2" : "game.inv.firstaid.a3");
        } else {
            health->Injuries = 0.5F;
            // The new value is 0.5 either way, so the old one has to choose the message.
            ItemNeighbours::ShowKey(injuries > 0.5F ? "game.inv.firstaid.a4" : "game.inv.firstaid.a5");
        }
    }
    ConsumeSlot();
}

void ItemStateUi::FirstAid2()
{
    Health* health = Health::instance.Get();
    // One roll picks the outcome: 2 and 3 share the blur, and whatever is not listed heals fully.
    // The slot is used up after each outcome, even when the component it needs is absent.
    switch (Random::Range(1, 6)) {
    case 1:
        if (Stamina* stamina = scenes().FindObjectOfType<Stamina>()) {
            stamina->SuperMan(true);
        }
        if (FirstPersonController* controller = scenes().FindObjectOfType<FirstPersonController>()) {
            controller->m_WalkSpeed *= WalkBoost;
        }
        ItemNeighbours::ShowKey("game.inv.firstaid2.a1");
        break;
    case 2:
    case 3:
        if (health != nullptr) {
            // The flag is set along with the blur amount below, so the two belong together when
            // either is changed.
            health->noBlurChange = true;
        }
        if (MotionBlur* blur = scenes().FindObjectOfType<MotionBlur>()) {
            blur->blurAmount = HeldBlur;
        }
        ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a4");
        break;
    case 4:
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            blink->BlinkEffect = 0.6F;
            blink->BlinkEffectTimer = static_cast<float>(Random::Range(20, 30));
        }
        break;
    default:
        if (health != nullptr) {
            health->Bloodloss = 0.0F;
            health->Injuries = 0.0F;
        }
        ItemNeighbours::ShowKey("game.inv.firstaid2.a2");
        break;
    }
    ConsumeSlot();
}

void ItemStateUi::Vest(int worn)
{
    ItemsStatus* status = ItemsStatus::instance.Get();
    if (status == nullptr) {
        return;
    }
    // Using the vest that is already worn takes it off, and 1 is the value stored for that. Using
    // the other kind replaces it directly: with 2 worn, finevest stores 3. Neither path calls
    // ConsumeSlot.
    if (status->wearingVest == worn) {
        ItemNeighbours::ShowKey("game.inv.vest.a1");
        status->wearingVest = 1;
        if (CellScript* slot = CS.Get()) {
            slot->RemoveItem();
        }
        return;
    }
    ItemNeighbours::ShowKey("game.inv.vest.a2");
    status->wearingVest = worn;
}

void ItemStateUi::HazmatSuit()
{
    ItemsStatus* status = ItemsStatus::instance.Get();
    if (status == nullptr) {
        return;
    }
    // Using the suit while it is worn takes it off and ends there. Each change of s1 in this
    // method is followed by EquipItem, so keep the two together.
    if (status->s1 == ItemsStatus::Hazmat) {
        status->s1 = ItemsStatus::Nothing;
        status->EquipItem();
        return;
    }
    // Whatever else is worn comes off first, so its effects and battery tick end under the suit.
    if (status->s1 != ItemsStatus::Nothing) {
        status->s1 = ItemsStatus::Nothing;
        status->EquipItem();
    }
    status->s1 = ItemsStatus::Hazmat;
    status->EquipItem();
}

void ItemStateUi::WornCode(int code)
{
    ItemsStatus* status = ItemsStatus::instance.Get();
    if (status == nullptr) {
        return;
    }
    status->s1 = ItemsStatus::Nothing;
    status->EquipItem();
    status->s1 = code == status->s1 ? ItemsStatus::Nothing : code;
    status->EquipItem();
}

} // namespace facility
