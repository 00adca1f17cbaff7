/*
 * Holds one inventory slot and carries out what can be done with its item: using, equipping,
 * clipping, recharging, moving and dropping. A click leads to UseItem and ApplyEffect, which picks
 * at most one branch by the item's name. The end of a drag leads through EndDrag either to
 * DropOnto, for a slot nearby, or to RemoveItem and Drop, for the world. Worn items are recorded
 * in the shared ItemsStatus, which points back at their slot through cs1 and cs2. DeleteItem
 * clears the name, so whatever still needs the name must run before it.
 */
#include "game/player/CellScript.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/PackPicture.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/VYR914.hpp"
#include "game/player/Blink.hpp"
#include "game/player/Cup.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemNeighbours.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemStateUi.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

constexpr float FullBlur = 0.92F;
constexpr float HeldBlur = 0.8F;
constexpr float DrugBlur = 0.6F;
constexpr float Lethal = 9999999.0F;
constexpr float DrinkLethal = 99999.0F;
constexpr float ExplosionCover = 10.0F;
// The maximum stamina passed on when VYR-714 is taken off or dropped; the next constant is the one
// for wearing it.
constexpr int StaminaOff = 19;
constexpr int StaminaWith714 = 1;
constexpr float AmuletTransformation = 360.0F;
constexpr int FullBattery = 100;

bool StartsWith(const std::string& text, std::string_view start) { return text.starts_with(start); }

bool IsDocument(const std::string& id)
{
    static constexpr std::string_view Readables[] = {"badge1", "leaflet", "badge2", "ticket", "dh"};
    return StartsWith(id, "doc") || StartsWith(id, "1048_") ||
           std::find(std::begin(Readables), std::end(Readables), id) != std::end(Readables);
}

// Wider than IsDocument: key cards, vyr860 and the playing card can be clipped too, although they
// do not open as documents.
bool Clippable(const std::string& id)
{
    static constexpr std::string_view Ids[] = {"vyr860", "badge1", "playingcard", "badge2", "ticket", "dh"};
    return StartsWith(id, "doc") || StartsWith(id, "key") || StartsWith(id, "1048_") ||
           std::find(std::begin(Ids), std::end(Ids), id) != std::end(Ids);
}

// What a battery dropped onto a device does: a message alone, or a recharge (and the battery is used up).
struct BatteryRule {
    const char* battery;
    std::vector<std::string_view> devices;
    const char* key;
    bool recharges;
};

// UseBattery takes the first rule that matches both the battery and the device. A pair without a
// rule, such as 18vbat on nvgoggles, gives neither a message nor a change.
const std::vector<BatteryRule>& BatteryRules()
{
    static const std::vector<BatteryRule> rules = {
        {"18vbat", {"nav", "nav300", "nav310"}, "game.inv.navbatnotfit", false},
        {"18vbat", {"navultimate"}, "game.inv.navnobatplace", false},
        {"18vbat", {"radio", "fineradio", "veryfineradio"}, "game.inv.radionobatplace", false},
        {"bat", {"nav", "nav300", "nav310"}, "game.inv.navbatreplaced", true},
        {"bat", {"navultimate"}, "game.inv.navnobatplace", false},
        {"bat", {"radio", "fineradio"}, "game.inv.radiobatreplaced", true},
        {"bat", {"veryfineradio"}, "game.inv.radionobatplace", false},
        {"bat", {"nvgoggles", "supernv"}, "game.inv.nvgbatreplaced", true},
        {"bat", {"finenvgoggles"}, "game.inv.nvgnobatplace", false},
    };
    return rules;
}

Health* Vitals() { return Health::instance.Get(); }

// Sets the flag as well as the amount. For the super eye drops, Blink clears the flag again when
// their timer runs out.
void HoldBlur(const SceneManager& scenes, float amount)
{
    if (Health* health = Vitals()) {
        health->noBlurChange = true;
    }
    if (MotionBlur* blur = scenes.FindObjectOfType<MotionBlur>()) {
        blur->blurAmount = amount;
    }
}

} // namespace

const ComponentType& CellScript::StaticType()
{
    static const ComponentType type = ComponentType::Define<CellScript>("CellScript")
                                          .Method("UseItem", &CellScript::UseItem)
                                          .Method("RemoveItem", &CellScript::RemoveItem);
    return type;
}

// The cup is not among these fields; it reaches a slot through SetCup or TakeItemOf.
void CellScript::VisitFields(FieldVisitor& fields)
{
    fields.Field("cell", cell);
    fields.Field("img", img);
    fields.Field("name", name);
    fields.Field("s", s);
    fields.Field("itInt", itInt);
    fields.Field("used", used);
    fields.Field("pickSound", pickSound);
    fields.Field("stateUI", stateUI);
    fields.Field("cupUsed", cupUsed);
    fields.Field("originalPos", originalPos);
    fields.Field("dragged", dragged);
    fields.Field("clipboardItems", clipboardItems);
    fields.Field("battery", battery);
    fields.Field("clipBoard", clipBoard);
}

// The home position is read before any drag. SetDefPos returns the slot to it, and EndDrag
// measures from it how far the slot was pulled.
void CellScript::Start() { originalPos = Vector2(transform().localPosition()); }

// A slot that is disabled in the middle of a drag goes back home instead of staying where the
// pointer left it.
void CellScript::OnDisable() { SetDefPos(); }

void CellScript::SetDefPos()
{
    if (auto* rect = GetComponent<ui::RectTransform>()) {
        rect->SetAnchoredPosition(originalPos);
    }
}

// Showing the slot

void CellScript::UpdateState()
{
    auto* image = GetComponent<ui::Image>();
    if (image == nullptr) {
        return;
    }
    if (used) {
        ShowPicture(*image);
        image->color = Color{1.0F};
    } else {
        // An empty slot turns opaque black but its image stays enabled. PictureShown therefore
        // still accepts it, and EndDrag can offer it as a place to move an item to.
        image->sprite.clear();
        image->color = Color{0.0F, 0.0F, 0.0F, 1.0F};
    }
}

void CellScript::ShowPicture(ui::Image& image) const
{
    // The registry is asked only for a named item. Without a registry, an entry or an ItemScript,
    // the second picture name is passed as empty and only img is left to go by.
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* item = registry != nullptr && !name.empty() ? registry->GetObject(name) : nullptr;
    const ItemScript* script = item != nullptr ? item->GetComponent<ItemScript>() : nullptr;
    ShowPackPicture(image, img, script != nullptr ? std::string_view(script->img) : std::string_view());
}

void CellScript::SetPictureShown(bool shown)
{
    if (auto* image = GetComponent<ui::Image>()) {
        image->SetEnabled(shown);
    }
}

bool CellScript::PictureShown() const
{
    const auto* image = GetComponent<ui::Image>();
    return image != nullptr && image->enabled() && gameObject().activeInHierarchy();
}

// Only used, name and img are cleared. The values of s, itInt, battery, cup and clipboardItems
// stay behind, so code that reads them must check used or name first.
void CellScript::DeleteItem()
{
    used = false;
    name.clear();
    img.clear();
    UpdateState();
}

// Copies what belongs to the item. The slot's own cell, originalPos, clipBoard, stateUI and drag
// flag stay as they are, and the source is not emptied; DropOnto does that afterwards.
void CellScript::TakeItemOf(const CellScript& other)
{
    name = other.name;
    used = other.used;
    img = other.img;
    s = other.s;
    itInt = other.itInt;
    pickSound = other.pickSound;
    cup = other.cup;
    cupUsed = other.cupUsed;
    clipboardItems = other.clipboardItems;
    battery = other.battery;
    UpdateState();
}

void CellScript::SetCup(const VYR294CupsType& c, bool isUsed)
{
    cup = c;
    cupUsed = isUsed;
}

SaveableCellData CellScript::GetSaveObject() const
{
    SaveableCellData record;
    record.id = cell;
    record.str = name;
    record.s1 = s;
    record.it = itInt;
    record.used = used;
    record.pickSound = pickSound;
    record.battery = battery;
    // The clipboard list is recorded only if the slot has entries, and the cup only if it has a
    // name. Empty clipboard entries are kept, so positions survive.
    if (!clipboardItems.empty()) {
        std::vector<std::optional<std::string>> entries(clipboardItems.begin(), clipboardItems.end());
        record.clipboardItems = std::move(entries);
    }
    if (!cup.names.empty()) {
        record.cupUsed = cupUsed;
        // The first of the cup's names stands for the whole cup in the record.
        record.cupName = cup.names.front();
    }
    return record;
}

// Using the item

void CellScript::CloseInventory()
{
    if (Inventory* inventory = Inventory::instance.Get()) {
        inventory->show = false;
        inventory->ChangeState();
    }
}

void CellScript::EnterUseMode()
{
    if (Inventory* inventory = Inventory::instance.Get()) {
        inventory->UseItem();
    }
}

void CellScript::UseItem()
{
    // The sound comes before the effect, because many effects empty the slot and its name with it.
    if (!name.empty()) {
        ItemNeighbours::PlayPickSound(scenes(), pickSound);
    }
    ApplyEffect();
}

void CellScript::ApplyEffect()
{
    SceneManager& world = scenes();
    Blink* blink = world.FindObjectOfType<Blink>();
    Stamina* stamina = world.FindObjectOfType<Stamina>();
    Health* health = Vitals();
    ItemsStatus* status = ItemsStatus::instance.Get();
    RoomTemplates* hub = RoomTemplates::instance.Get();
    Inventory* inventory = Inventory::instance.Get();
    const GameModSounds* sounds = ItemNeighbours::Sounds();
    // Read once, before any branch runs. The VYR-714 branch toggles the shared value itself and
    // does not use this copy.
    const bool wearing714 = status != nullptr && status->wearing714;

    if (name == "revisioneyedrops" || name == "fineeyedrops" || name == "supereyedrops") {
        if (blink != nullptr) {
            const bool super = name == "supereyedrops";
            const bool fine = name == "fineeyedrops";
            // The flag is only ever added here. If weaker drops follow super ones, they replace
            // factor and timer, but Blink still knows that it has to release the held blur at the
            // end.
            blink->EyeDropsMotionBlur = blink->EyeDropsMotionBlur || super;
            // The factor stretches the meter's tick: 1.4 gives 0.89 s, 3 gives 1.85 s and 900
            // gives 540.05 s, so the super drops all but stop the meter. New drops overwrite the
            // running ones, even stronger ones.
            blink->EyeDropsEffect = super ? 900.0F : fine ? 3.0F : 1.4F;
            blink->EyeDropsEffectTimer = super ? 900.0F : fine ? 120.0F : 40.0F;
        }
        if (name == "supereyedrops") {
            HoldBlur(world, FullBlur);
            ItemNeighbours::ShowKey("game.inv.ed");
        }
        DeleteItem();
        CloseInventory();
        return;
    }
    if (name == "clipboard" || name == "fineclipboard") {
        if (inventory != nullptr) {
            name == "clipboard" ? inventory->openClipBoard(*this) : inventory->openFineClipBoard(*this);
        }
        return;
    }
    if (name == "syringe" || name == "finesyringe" || name == "veryfinesyringe") {
        // A copy is needed because DeleteItem clears name, and the branches below still have to
        // tell the three syringes apart.
        const std::string itemId = name;
        DeleteItem();
        if (itemId == "syringe") {
            if (stamina != nullptr) {
                stamina->StaminaEffectTimer = 20.0F;
                stamina->StaminaEffect = 0.5F;
            }
            if (health != nullptr) {
                health->HealTimer = 30.0F;
            }
            ItemNeighbours::ShowKey("game.inv.syringe");
        } else if (itemId == "finesyringe") {
            // All three draws happen before the null checks, so the number of random values used
            // does not depend on which components exist.
            const float timer = static_cast<float>(Random::Range(20, 30));
            const float effect = Random::Range(0.5F, 0.8F);
            const float heal = static_cast<float>(Random::Range(20, 40));
            if (stamina != nullptr) {
                stamina->StaminaEffectTimer = timer;
                stamina->StaminaEffect = effect;
            }
            if (health != nullptr) {
                health->HealTimer = heal;
            }
            ItemNeighbours::ShowKey("game.inv.finesyringe");
        } else {
            const int outcome = Random::Range(1, 4);
            if (outcome == 1) {
                const float heal = static_cast<float>(Random::Range(40, 60));
                if (stamina != nullptr) {
                    stamina->StaminaEffectTimer = 30.0F;
                    stamina->StaminaEffect = 0.1F;
                }
                if (health != nullptr) {
                    health->HealTimer = heal;
                }
                ItemNeighbours::ShowKey("game.inv.veryfinesyringe.a1");
            } else if (outcome == 2) {
                if (stamina != nullptr) {
                    stamina->SuperMan(true);
                }
                ItemNeighbours::ShowKey("game.inv.veryfinesyringe.a2");
            } else {
                // Every outcome other than 1 and 2 gives a message and nothing else; the syringe
                // is already gone by then.
                ItemNeighbours::ShowKey("game.inv.veryfinesyringe.a3");
            }
        }
        CloseInventory();
        return;
    }
    if (name == "cup") {
        UseCup();
        return;
    }
    if (IsDocument(name)) {
        if (status != nullptr) {
            status->OpenDocument(name);
        }
        EnterUseMode();
        // For this badge battery serves as a flag that the sound has been played. It moves with
        // the item: TakeItemOf copies it, the save record holds it and Drop writes it to
        // itemState.
        if (name == "badge1" && battery == 0) {
            if (sounds != nullptr) {
                ItemNeighbours::PlayEntryOnPlayer(world, sounds->VYR1162NostalgiaCancer, Random::Range(5, 10),
                                                  "VYR1162NostalgiaCancer");
            }
            battery = 1;
        }
        return;
    }
    if (name == "vyr1025") {
        ItemNeighbours::GrantAchievement(world, "1025");
        const int page = Random::Range(0, 6);
        // Wearing VYR-714 keeps the state untouched, but the page still opens. The size check
        // covers a list with fewer entries than there are pages.
        if (!wearing714 && hub != nullptr && static_cast<std::size_t>(page) < hub->VYR1025state.size()) {
            float& state = hub->VYR1025state[static_cast<std::size_t>(page)];
            // Starts the state at 1 but never sets it back: one that has already reached 3 stays
            // at 3.
            state = std::max(state, 1.0F);
        }
        if (status != nullptr) {
            status->OpenDocument("1025_" + std::to_string(page));
        }
        EnterUseMode();
        return;
    }
    // The check of used matters because DeleteItem leaves s behind: an emptied slot may still hold
    // 1 or 2.
    if (used && (s == 1 || s == 2)) {
        // False means that the equip step was refused, and the inventory then stays open.
        if (EquipStep()) {
            CloseInventory();
        }
        return;
    }
    if (used && (StartsWith(name, "key") || name == "vyr860" || StartsWith(name, "hand"))) {
        if (hub != nullptr) {
            if (name == "vyr860") {
                hub->UseKeyCard = -1;
            } else if (StartsWith(name, "key") && name.size() == 4) {
                // The fourth character is the card's number: "key3" gives '3' - '0' = 3. Longer
                // names that start with "key" leave UseKeyCard as it was, and vyr860 is passed as
                // -1.
                hub->UseKeyCard = name[3] - '0';
            } else if (StartsWith(name, "hand")) {
                hub->UseHand = name;
            }
        }
        if (inventory != nullptr) {
            if (GameObject* inHand = inventory->useit.Get()) {
                if (auto* picture = inHand->GetComponent<ui::Image>()) {
                    ShowPicture(*picture);
                }
            }
        }
        EnterUseMode();
        return;
    }
    if (used && name == "veryfinefirstaid") {
        VeryFineFirstAid();
        DeleteItem();
        return;
    }
    if (name == "firstaid" || name == "finefirstaid" || name == "firstaid2") {
        // The meter starts only if there is something to heal; otherwise the kit is kept and a
        // message is shown. Starting it does not use up the kit here.
        if (health != nullptr && (health->Bloodloss != 0.0F || health->Injuries != 0.0F)) {
            MeterStart();
        } else {
            ItemNeighbours::ShowKey("game.inv.firstaid");
            CloseInventory();
        }
        return;
    }
    // A used item whose s is 1 or 2 never gets this far, since the equip branch above has already
    // returned.
    if (name == "vest" || name == "finevest" || name == "hazmat") {
        MeterStart();
        return;
    }
    if (name == "cigarette") {
        const int outcome = Random::Range(1, 6);
        ItemNeighbours::ShowKey("game.inv.cigarette.a" + std::to_string(outcome));
        if (outcome == 3) {
            DeleteItem();
        }
        CloseInventory();
        return;
    }
    if (name == "420" || name == "420s" || name == "420sj") {
        // Only "420" is used up, and that happens even when VYR-714 blocks its effect. The two
        // lethal kinds stay in the slot.
        const bool lethal = name != "420";
        if (!lethal) {
            DeleteItem();
        }
        if (wearing714) {
            ItemNeighbours::ShowKey("game.inv.vyr420.a1");
        } else if (lethal) {
            ItemNeighbours::ShowKey("game.inv.vyr420.a3");
            if (health != nullptr) {
                health->ChangeHealth(Lethal, GameText("game.inv.vyr420.death"));
            }
        } else {
            ItemNeighbours::ShowKey("game.inv.vyr420.a2");
            ItemNeighbours::GrantAchievement(world, "420");
            if (sounds != nullptr) {
                ItemNeighbours::PlayOnPlayer(world, sounds->Music, "420J");
            }
            if (MotionBlur* blur = world.FindObjectOfType<MotionBlur>()) {
                blur->blurAmount = DrugBlur;
                blur->inPD = true;
            }
        }
        CloseInventory();
        return;
    }
    if (name == "vyr500") {
        ItemNeighbours::GrantAchievement(world, "500");
        DeleteItem();
        if (health != nullptr) {
            health->Injuries = 0.0F;
            health->Bloodloss = 0.0F;
        }
        if (hub != nullptr) {
            std::fill(hub->VYR1025state.begin(), hub->VYR1025state.end(), 0.0F);
        }
        // Only a factor above 1 is reset. The lower ones that syringes set, such as 0.5, keep
        // running.
        if (stamina != nullptr && stamina->StaminaEffect > 1.0F) {
            stamina->StaminaEffect = 1.0F;
            stamina->StaminaEffectTimer = 1.0F;
        }
        // Without the VYR-008 chamber there is no infection to cure.
        ItemNeighbours::ShowKey("game.inv.vyr500.a2");
        CloseInventory();
        return;
    }
    if (name == "vyr714") {
        ItemNeighbours::GrantAchievement(world, "714");
        if (status != nullptr) {
            status->wearing714 = !status->wearing714;
            ItemNeighbours::ShowKey(status->wearing714 ? "game.inv.vyr714.a1" : "game.inv.vyr714.a2");
            // In the pocket dimension the maximum stamina is left alone, here and when the item is
            // dropped.
            if (stamina != nullptr && ItemNeighbours::CurrentRoom() != ItemNeighbours::PocketDimension) {
                stamina->ChangeMaxStamina(status->wearing714 ? StaminaWith714 : StaminaOff);
            }
        }
        CloseInventory();
        return;
    }
    if (name == "vyr427") {
        ItemNeighbours::GrantAchievement(world, "427");
        if (status != nullptr && status->using427) {
            status->Stop427();
            ItemNeighbours::ShowKey("game.inv.vyr427.a2");
        } else if (status != nullptr) {
            status->Start427();
            ItemNeighbours::ShowKey("game.inv.vyr427.a1");
        }
        CloseInventory();
        return;
    }
    if (name == "vyr513") {
        ItemNeighbours::GrantAchievement(world, "513");
        if (sounds != nullptr) {
            ItemNeighbours::PlayOnPlayer(world, sounds->VYR513Bell, "Bell1");
        }
        if (GameObject* apparition = ItemNeighbours::Template("513-1")) {
            world.Instantiate(*apparition, Vector3(-99999.0F, -1000.0F, -99999.0F), Quaternion(1.0F, 0.0F, 0.0F, 0.0F));
        }
        CloseInventory();
        return;
    }
    if (name == "pill" || name == "vyr500death") {
        ItemNeighbours::ShowKey("game.inv.vyr500.a2");
        if (name == "vyr500death" && status != nullptr) {
            // The timer is raised to at least 360 and never lowered, so one that is already
            // further on keeps its value. The message is the same as for the plain pill.
            status->timer427 = std::max(status->timer427, AmuletTransformation);
        }
        DeleteItem();
        CloseInventory();
    }
}

// Puts the item on in group 1 or 2, according to s. Returns false only when a worn hazmat blocks
// another group 1 item; without an ItemsStatus nothing is put on, but the inventory still closes.
bool CellScript::EquipStep()
{
    ItemsStatus* status = ItemsStatus::instance.Get();
    if (status == nullptr) {
        return true;
    }
    if (s == 1) {
        if (status->s1 == ItemsStatus::Hazmat && itInt != ItemsStatus::Hazmat) {
            ItemNeighbours::ShowText("You cannot equip an item until you remove the hazmat.");
            return false;
        }
        // An item worn from another slot is taken off first, while cs1 still points to that slot;
        // only then is cs1 moved here. Using the worn item's own slot again skips this step.
        if (status->cs1.Get() != nullptr && status->cs1.Get() != this) {
            status->ChangeItem(1, ItemsStatus::Nothing);
        }
        // The pointer and the cell number describe the same slot, so they have to change together,
        // as they do in DropOnto.
        status->cs1 = this;
        status->cellS1 = cell;
        status->ChangeItem(1, itInt);
        return true;
    }
    if (status->cs2.Get() != nullptr && status->cs2.Get() != this) {
        status->ChangeItem(2, ItemsStatus::Nothing);
    }
    status->cs2 = this;
    status->cellS2 = cell;
    status->ChangeItem(2, itInt);
    return true;
}

// Shows the item as the one in hand, enters use mode and passes this slot to the progress meter.
// The item is not removed here.
void CellScript::MeterStart()
{
    Inventory* inventory = Inventory::instance.Get();
    if (inventory != nullptr) {
        if (GameObject* inHand = inventory->useit.Get()) {
            if (auto* picture = inHand->GetComponent<ui::Image>()) {
                ShowPicture(*picture);
            }
        }
    }
    EnterUseMode();
    // The slot's own meter comes first and the inventory's is the fallback. With neither, use mode
    // has already been entered but nothing is started.
    ItemStateUi* meter =
        stateUI.Get() != nullptr ? stateUI.Get() : (inventory != nullptr ? inventory->stateUI.Get() : nullptr);
    if (meter == nullptr) {
        return;
    }
    meter->gameObject().SetActive(true);
    meter->StartItem(*this);
}

void CellScript::VeryFineFirstAid()
{
    Health* health = Vitals();
    if (health == nullptr) {
        return;
    }
    switch (Random::Range(1, 6)) {
    case 1:
        health->Injuries = 3.5F;
        ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a1");
        break;
    case 2:
        health->Bloodloss = 0.0F;
        health->Injuries = 0.0F;
        ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a2");
        break;
    case 3: {
        const float injuries = Random::Range(0.5F, 3.5F);
        const float blood = Random::Range(10.0F, 100.0F);
        // Both values stop at zero: injuries of 2 with a draw of 3 end at 0, not at -1.
        health->Injuries = std::max(0.0F, health->Injuries - injuries);
        health->Bloodloss = std::max(0.0F, health->Bloodloss - blood);
        ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a3");
        break;
    }
    case 4:
        HoldBlur(scenes(), HeldBlur);
        health->Bloodloss = 0.0F;
        ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a4");
        break;
    default: {
        const std::string room = ItemNeighbours::CurrentRoom();
        // From these three rooms the player is not sent to the pocket dimension and gets injuries
        // of 2.5 instead.
        if (room == ItemNeighbours::Dimension1499 || room == ItemNeighbours::GateA || room == ItemNeighbours::Exit1) {
            health->Injuries = 2.5F;
            ItemNeighbours::ShowKey("game.inv.veryfinefirstaid.a1");
        } else {
            health->TeleportToPDNoAnim(GameText("game.inv.veryfinefirstaid.a5"));
        }
        break;
    }
    }
}

void CellScript::UseCup()
{
    // A cup with a refusal message is never drunk, and each use shows the message. A cup that was
    // already drunk and has no such message just closes the inventory.
    if (!cupUsed && cup.refuseMessage.empty()) {
        const GameModSounds* sounds = ItemNeighbours::Sounds();
        if (!cup.sound.empty() && sounds != nullptr) {
            ItemNeighbours::PlayOnPlayer(scenes(), sounds->VYR294, cup.sound);
        }
        if (!cup.message.empty()) {
            ItemNeighbours::ShowText(cup.message);
        }
        Health* health = Vitals();
        if (health != nullptr) {
            // The damage may be negative, which heals: 0.5 injuries with -1 damage end at 0.
            health->Injuries = std::max(0.0F, health->Injuries + cup.damage);
            health->Bloodloss = std::max(0.0F, health->Bloodloss + cup.bloodloss);
        }
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            // Both values have to be set. With a timer of 0, Blink would put the factor back to 1
            // on its next tick.
            if (cup.blinkEffectTimer != 0.0F && cup.blinkEffect != 0.0F) {
                blink->BlinkEffectTimer = cup.blinkEffectTimer;
                blink->BlinkEffect = cup.blinkEffect;
            }
            if (cup.explosion) {
                blink->blscreentime = true;
                blink->EnableWhiteScreenForTime(ExplosionCover);
            }
        }
        if (cup.explosion) {
            if (sounds != nullptr) {
                ItemNeighbours::PlayOnPlayer(scenes(), sounds->gateB, "Nuke2");
            }
            if (health != nullptr) {
                health->ChangeHealth(DrinkLethal, cup.deathMessage);
            }
        }
        // The drunk cup stays in the slot. The mark goes along when the cup is moved, saved or
        // dropped.
        cupUsed = true;
    } else if (!cup.refuseMessage.empty()) {
        ItemNeighbours::ShowText(cup.refuseMessage);
    }
    CloseInventory();
}

// Clipping and batteries

bool CellScript::AddToClipboard(const std::string& itemName)
{
    if (!Clippable(itemName)) {
        ItemNeighbours::ShowKey("game.inv.cncombine");
        return false;
    }
    // The item goes into the first empty entry. The list never grows here, so its length is the
    // clipboard's capacity. Only the item's name is stored, not its battery value.
    for (std::string& entry : clipboardItems) {
        if (!entry.empty()) {
            continue;
        }
        entry = itemName;
        ItemNeighbours::ShowKey(StartsWith(itemName, "doc") ? "game.inv.docadded" : "game.inv.itemadded");
        const GameObject* found = ItemNeighbours::Template(itemName);
        if (const ItemScript* item = found != nullptr ? found->GetComponent<ItemScript>() : nullptr) {
            ItemNeighbours::PlayPickSound(scenes(), item->pickSound);
        }
        return true;
    }
    ItemNeighbours::ShowKey("game.inv.noplaceforitems");
    return false;
}

// This slot holds the battery. A rule that recharges fills the device and uses the battery up; the
// others only show their message and leave both as they are.
void CellScript::UseBattery(CellScript& device)
{
    for (const BatteryRule& rule : BatteryRules()) {
        if (name != rule.battery ||
            std::find(rule.devices.begin(), rule.devices.end(), device.name) == rule.devices.end()) {
            continue;
        }
        if (rule.recharges) {
            device.battery = FullBattery;
            ItemsStatus* status = ItemsStatus::instance.Get();
            Inventory* inventory = Inventory::instance.Get();
            // Goggles have s equal to 1; every other device is looked up in the second group. If
            // the device's kind is the one in use there, it is taken off after the recharge.
            const bool goggles = device.s == 1;
            if (status != nullptr && goggles && status->s1 == device.itInt) {
                status->ChangeItem(1, ItemsStatus::Nothing);
                if (inventory != nullptr) {
                    inventory->ChangeState();
                }
            } else if (status != nullptr && !goggles && status->s2 == device.itInt) {
                status->ChangeItem(2, ItemsStatus::Nothing);
                if (inventory != nullptr) {
                    inventory->ChangeState();
                }
            }
            DeleteItem();
        }
        ItemNeighbours::ShowKey(rule.key);
        return;
    }
}

// Dragging

Vector2 CellScript::ScreenPosition()
{
    auto* rect = GetComponent<ui::RectTransform>();
    return rect != nullptr ? rect->ScreenPosition() : Vector2(0.0F);
}

// The distance on screen between the first two slots; half of it is the reach of a drop. Without
// two slots it is 0, so EndDrag finds no target and treats every drag as pulled away.
float CellScript::SlotSpacing() const
{
    const Inventory* inventory = Inventory::instance.Get();
    if (inventory == nullptr || inventory->ics.size() < 2 || !inventory->ics[0] || !inventory->ics[1]) {
        return 0.0F;
    }
    return glm::distance(inventory->ics[0]->ScreenPosition(), inventory->ics[1]->ScreenPosition());
}

void CellScript::OnPointerDown(const PointerEventData& /*data*/) { transform().SetAsLastSibling(); }

void CellScript::OnPointerClick(const PointerEventData& /*data*/)
{
    // A click that arrives after a drag only clears the flag, so that letting go of an item does
    // not also use it.
    if (dragged) {
        dragged = false;
        return;
    }
    UseItem();
}

void CellScript::OnBeginDrag(const PointerEventData& /*data*/) { dragged = true; }

void CellScript::OnDrag(const PointerEventData& data)
{
    if (auto* rect = GetComponent<ui::RectTransform>()) {
        rect->SetScreenPosition(data.position);
    }
}

void CellScript::OnEndDrag(const PointerEventData& data) { EndDrag(data.position); }

void CellScript::DropOnto(CellScript& target)
{
    // The clipboard is tested before the batteries, so a battery dropped on one is refused by
    // AddToClipboard and stays in its slot.
    if (target.used && (target.name == "clipboard" || target.name == "fineclipboard")) {
        if (target.AddToClipboard(name)) {
            DeleteItem();
        }
    } else if (target.used && (name == "bat" || name == "18vbat")) {
        UseBattery(target);
    } else if (target.used) {
        ItemNeighbours::ShowKey("game.inv.cncombine");
    } else {
        target.TakeItemOf(*this);
        // A worn or held item keeps its place as the recorded slot, so its battery and the save follow it.
        if (ItemsStatus* status = ItemsStatus::instance.Get()) {
            if (status->cs1.Get() == this) {
                status->cs1 = &target;
                status->cellS1 = target.cell;
            }
            if (status->cs2.Get() == this) {
                status->cs2 = &target;
                status->cellS2 = target.cell;
            }
        }
        DeleteItem();
    }
}

// Settles a finished drag by two distances, each against half the slot spacing. With a spacing of
// 100, a slot less than 50 from the pointer takes the item. Otherwise the item is dropped if it
// was pulled 50 or more from home, and just goes back if not.
void CellScript::EndDrag(const Vector2& screen)
{
    // Hidden slots are left out, as is this one, which lies under the pointer and would be the
    // nearest every time.
    std::vector<CellScript*> candidates;
    for (CellScript* slot : scenes().FindObjectsOfType<CellScript>()) {
        if (slot != this && slot->PictureShown()) {
            candidates.push_back(slot);
        }
    }
    const float spacing = SlotSpacing();
    CellScript* target = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (CellScript* slot : candidates) {
        const float distance = glm::distance(slot->ScreenPosition(), screen);
        if (distance < nearest) {
            nearest = distance;
            target = slot;
        }
    }
    if (target != nullptr && nearest < spacing / 2.0F) {
        DropOnto(*target);
        SetDefPos();
    } else {
        auto* rect = GetComponent<ui::RectTransform>();
        // Has to be measured before SetDefPos, which brings the distance back to 0. The scale
        // turns canvas units into screen units like those of the spacing: 40 units at scale 1.5
        // are 60, enough for a drop at a spacing of 100.
        const float away =
            rect != nullptr ? glm::distance(rect->anchoredPosition(), originalPos) * rect->canvasScale() : 0.0F;
        SetDefPos();
        if (away >= spacing / 2.0F) {
            RemoveItem();
        }
    }
    // This slot shows an entry of an open clipboard. The names are read after the move or drop, so
    // the clipboard's list takes over the new arrangement by cell number.
    if (CellScript* clipboard = clipBoard.Get()) {
        for (const CellScript* view : candidates) {
            if (view->cell >= 0 && static_cast<std::size_t>(view->cell) < clipboard->clipboardItems.size()) {
                clipboard->clipboardItems[static_cast<std::size_t>(view->cell)] = view->name;
            }
        }
        // This slot is not among the candidates, so its own entry has to be written separately.
        if (cell >= 0 && static_cast<std::size_t>(cell) < clipboard->clipboardItems.size()) {
            clipboard->clipboardItems[static_cast<std::size_t>(cell)] = name;
        }
    }
}

// Dropping

void CellScript::RemoveItem()
{
    if (!used || name.empty()) {
        return;
    }
    ItemsStatus* status = ItemsStatus::instance.Get();
    // Names ending in "vest" cover both vests; they can be dropped only while wearingVest is 1.
    if (name.ends_with("vest") && status != nullptr && status->wearingVest != 1) {
        ItemNeighbours::ShowKey("game.inv.cantdrop");
        return;
    }
    if (s == 1 && status != nullptr && status->s1 == itInt) {
        ItemNeighbours::ShowKey("game.inv.cantdrop");
        return;
    }
    // Looked up before the second group is cleared, so an unknown item stays both in the slot and
    // in use.
    GameObject* original = ItemNeighbours::Template(name);
    if (original == nullptr) {
        Log::Error("Cant Find: " + name);
        return;
    }
    // Unlike group 1, which must be taken off first, an item of group 2 in use is put away here
    // and then dropped.
    if (s == 2 && status != nullptr && status->s2 == itInt) {
        status->ChangeItem(2, ItemsStatus::Nothing);
    }
    Drop();
}

// Spawns the item in the world, copies the slot's state onto it and empties the slot last, since
// the name is needed up to then. RemoveItem has already made the checks.
void CellScript::Drop()
{
    SceneManager& world = scenes();
    const Inventory* inventory = Inventory::instance.Get();
    const GameObject* player = inventory != nullptr ? inventory->Player.Get() : nullptr;
    const Vector3 at = player != nullptr ? player->transform().position() : transform().position();
    GameObject* spawned = ItemScript::Spawn(world, name, at);
    // If the spawn fails, the item stays in the slot.
    if (spawned == nullptr) {
        return;
    }
    GameObject& dropped = *spawned;
    ItemScript* item = dropped.GetComponent<ItemScript>();
    if (item != nullptr) {
        item->itemState = battery;
    }
    if (const auto* box = dropped.GetComponent<BoxCollider>()) {
        const Bounds bounds = box->bounds();
        for (VYR914* machine : world.FindObjectsOfType<VYR914>(true)) {
            const auto* intake = machine->GetComponent<BoxCollider>();
            // An item that lands inside a machine's intake box is added to it directly.
            if (intake != nullptr && intake->bounds().Intersects(bounds)) {
                machine->AddToIntake(dropped);
            }
        }
        const auto* controller = player != nullptr ? player->GetComponent<CharacterController>() : nullptr;
        if (Physics* physics = world.services().Find<Physics>(); physics != nullptr && controller != nullptr) {
            // The item appears at the player's own position, so the two must not collide.
            physics->IgnoreCollision(*box, *controller);
        }
    }
    img.clear();
    ItemsStatus* status = ItemsStatus::instance.Get();
    const bool equipment = s == 1 || s == 2;
    const bool inUse = status != nullptr && ((s == 1 && status->s1 == itInt) || (s == 2 && status->s2 == itInt));
    if (equipment && !inUse) {
        cup = {};
    }
    if (s == 0) {
        if (name == "vyr714" && status != nullptr) {
            // Dropping VYR-714 ends its effect, just as using it a second time does.
            status->wearing714 = false;
            Stamina* stamina = world.FindObjectOfType<Stamina>();
            if (stamina != nullptr && ItemNeighbours::CurrentRoom() != ItemNeighbours::PocketDimension) {
                stamina->ChangeMaxStamina(StaminaOff);
            }
        } else if (name == "cup") {
            if (Cup* worldCup = dropped.GetComponent<Cup>()) {
                worldCup->SetCup(cup, cup.names.empty() ? std::string() : cup.names.front(), cupUsed);
            }
        } else if (name == "clipboard" || name == "fineclipboard") {
            if (LevelObject* level = dropped.GetComponent<LevelObject>()) {
                level->RoomID.clear();
                for (const std::string& entry : clipboardItems) {
                    // Each entry is followed by a colon, and empty ones count too, so positions
                    // are kept: "key3", an empty entry and "ticket" become "key3::ticket:".
                    level->RoomID += entry + ":";
                }
            }
        }
        // If this slot shows a clipboard entry, the entry is cleared as well, or the dropped item
        // would still be listed on the clipboard.
        if (CellScript* clipboard = clipBoard.Get();
            clipboard != nullptr && cell >= 0 && static_cast<std::size_t>(cell) < clipboard->clipboardItems.size()) {
            clipboard->clipboardItems[static_cast<std::size_t>(cell)].clear();
        }
    }
    if (item != nullptr) {
        ItemNeighbours::PlayPickSound(world, item->pickSound);
    }
    DeleteItem();
}

} // namespace facility
