/*
 * Moves items from the world into the player's slots, opens and closes the inventory, shows what a
 * clipboard holds and runs the VYR-1162 exchange. AddItem sorts by item id: some ids act on the
 * spot, some are refused, and the others are copied into the first free slot before the world
 * object is destroyed. Two flags steer the rest: Update changes show and useitem on Tab, and
 * ChangeState carries out the opening or closing. What opening paused is recorded in pausedSources
 * and timeStopped, so closing undoes just that. Clipboard views are copies rebuilt from the
 * clipboard's list of ids at each opening.
 */
#include "game/player/Inventory.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/FollowIcon.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/Cup.hpp"
#include "game/player/Health.hpp"
#include "game/player/ItemNeighbours.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemStateUi.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/LookAtSomePoint.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

Handle<Inventory> Inventory::instance;

namespace {

constexpr float CoverSeconds = 0.2F;
constexpr float VYR1162Wound = 27.0F;
constexpr float VYR1162Injury = 2.7F;
constexpr float VYR1162Cover = 4.0F;
// Far beyond the death threshold, so the total is fatal whatever the player's state was.
constexpr float KillbatBlood = 9999999.0F;
constexpr float KillbatInjury = 999999.9F;
constexpr int TabStamina = 19;
constexpr std::size_t ClipboardEntries = 10;
constexpr std::size_t FineClipboardEntries = 20;

// What picking these up makes the player remember.
struct Memory {
    const char* itemId;
    const char* thought; // empty: only the clip
};
constexpr Memory Memories[] = {
    {"badge2", ""},
    {"oldkey", "\"Isn't this the key to that old shack? The one where I... No, it can't be.\""},
    {"oldcoin", ""},
    {"dh", "\"Why does this seem so familiar?\""},
    {"ticket", "\"Hey, I remember this movie!\""},
};

// The achievements granted by taking an item.
struct PickUpAchievement {
    const char* itemId;
    const char* achievement;
};
// No id here also appears in Memories. PickUpCues returns after an achievement, so an id in both
// tables would lose its memory clip and thought.
constexpr PickUpAchievement PickUpAchievements[] = {
    {"vyr148ingot", "148"}, {"vyr148", "148"}, {"vyr860", "860"}, {"key6", "omni"}, {"navultimate", "snav"},
};

bool IsKeyCard(const std::string& itemId)
{
    // Accepts "key1" to "key6" only: "key7" fails on the digit and "key10" on the length.
    return itemId.size() == 4 && itemId.starts_with("key") && itemId[3] >= '1' && itemId[3] <= '6';
}

// A clipboard's entries from its world item's text: the pieces between the ":" fill the entries in order; pieces
// beyond the count are dropped, missing ones stay empty.
std::vector<std::string> ClipboardEntriesFrom(const std::string& text, std::size_t count)
{
    // Sized up front, so an entry's index is its cell in the view. "badge2::key1" gives "badge2",
    // an empty entry and "key1": the empty piece keeps its place and "key1" stays in cell 2.
    std::vector<std::string> entries(count);
    std::size_t entry = 0;
    std::size_t from = 0;
    while (from < text.size() && entry < count) {
        const std::size_t colon = text.find(':', from);
        const std::size_t end = colon == std::string::npos ? text.size() : colon;
        entries[entry++] = text.substr(from, end - from);
        // Steps over the colon. After the last piece this lies beyond the end of the text, which
        // ends the loop.
        from = end + 1;
    }
    return entries;
}

// An empty list gives an empty handle. The upper bound of the integer draw is exclusive, so the
// index stays below the size.
Handle<AudioClip> RandomClip(const std::vector<Handle<AudioClip>>& list)
{
    if (list.empty()) {
        return {};
    }
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

} // namespace

const ComponentType& Inventory::StaticType()
{
    static const ComponentType type = ComponentType::Define<Inventory>("Inventory");
    return type;
}

void Inventory::VisitFields(FieldVisitor& fields)
{
    fields.Field("ics", ics);
    fields.Field("clipboardICS", clipboardICS);
    fields.Field("fineClipBoardICS", fineClipBoardICS);
    fields.Field("useit", useit);
    fields.Field("Player", Player);
    fields.Field("itemStatus", itemStatus);
    fields.Field("show", show);
    fields.Field("useitem", useitem);
    fields.Field("input", input);
    fields.Field("stateUI", stateUI);
    fields.Field("vyr1162spawn", vyr1162spawn);
    fields.Field("rt", rt);
}

void Inventory::OnEnable() { instance = this; }

// A newer inventory may already have taken over the handle in OnEnable, so it is cleared only when
// it still points here.
void Inventory::OnDestroy()
{
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void Inventory::Start() { rt = RoomTemplates::instance; }

// The local player may appear after the inventory does, so the search is repeated until it
// succeeds; Update and AddItem both call this first.
void Inventory::FindPlayer()
{
    if (Player.Get() == nullptr) {
        Player = FindLocalPlayer(scenes());
    }
}

// The fine clipboard's cells are collected from under its view object on each call, unlike the
// plain clipboard's, which are held as a list of handles.
std::vector<CellScript*> Inventory::FineClipboardSlots() const
{
    const GameObject* view = fineClipBoardICS.Get();
    return view != nullptr ? view->GetComponentsInChildren<CellScript>(true) : std::vector<CellScript*>{};
}

// Carried slots come first, then the plain and the fine clipboard cells; slots that no longer
// exist are left out. The cells hold copies of clipboard entries, so callers should not take them
// for separately carried items.
std::vector<CellScript*> Inventory::AllSlots() const
{
    std::vector<CellScript*> slots;
    for (const auto* list : {&ics, &clipboardICS}) {
        for (const Handle<CellScript>& slot : *list) {
            if (CellScript* live = slot.Get()) {
                slots.push_back(live);
            }
        }
    }
    for (CellScript* slot : FineClipboardSlots()) {
        slots.push_back(slot);
    }
    return slots;
}

// Taking a world item

void Inventory::AddItem(GameObject& item)
{
    if (ItemScript* itm = item.GetComponent<ItemScript>()) {
        AddItem(*itm);
    }
}

// Tries the acting ids first, then the refusals, then the slots. With no free slot the item simply
// stays in the world. A refusal returns at once and leaves the pick-up target unchanged; the other
// outcomes go on to look for the next item in reach.
void Inventory::AddItem(ItemScript& itm)
{
    FindPlayer();
    // Copied because taking the item destroys its object, while the error log below still needs
    // the id.
    const std::string itemId = itm.prefab;
    try {
        // These ids are tested before Refused, so "veryfinevest" gets its own message and never
        // reaches the rule for ids ending in "vest".
        static constexpr std::string_view ActingIds[] = {"screen", "veryfinevest", "killbat", "1123", "1162", "294"};
        if (std::find(std::begin(ActingIds), std::end(ActingIds), itemId) != std::end(ActingIds)) {
            ActInstead(itm);
        } else if (Refused(itemId)) {
            return;
        } else {
            for (const Handle<CellScript>& slot : ics) {
                if (CellScript* free = slot.Get(); free != nullptr && !free->used) {
                    TakeIntoSlot(itm, *free);
                    break;
                }
            }
        }
    } catch (const std::exception& error) {
        Log::Error("Inventory.AddItem " + itemId + ": " + error.what());
    }
    TargetNextItem(&itm);
}

void Inventory::ActInstead(ItemScript& itm)
{
    const std::string& itemId = itm.prefab;
    ItemsStatus* status = itemStatus.Get() != nullptr ? itemStatus.Get() : ItemsStatus::instance.Get();
    if (itemId == "screen") {
        if (status != nullptr) {
            status->ShowScreen(itm.img);
        }
        // Without a picture the item itself is what there is to look at, so the gaze and the
        // monitor are pointed at its transform.
        if (itm.img.empty()) {
            if (LookAtSomePoint* gaze = scenes().FindObjectOfType<LookAtSomePoint>()) {
                gaze->toLook = &itm.transform();
            }
            if (status != nullptr) {
                status->monitor = &itm.transform();
            }
        }
    } else if (itemId == "veryfinevest") {
        ItemNeighbours::ShowKey("game.inv.heavyVest");
    } else if (itemId == "killbat") {
        // God mode skips only the damage; the white flash and the sound below still come.
        if (Health* health = Health::instance.Get(); health != nullptr && !health->godmode) {
            health->noBloodDrop = false;
            health->Bloodloss += KillbatBlood;
            health->Injuries += KillbatInjury;
            health->CheckHealth(GameText("game.inv.killbat"));
        }
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            blink->EnableWhiteScreenForTime(CoverSeconds);
        }
        if (const GameModSounds* sounds = ItemNeighbours::Sounds()) {
            ItemNeighbours::PlayOnPlayer(scenes(), sounds->IntroLightSFX, "Light2");
        }
    } else if (itemId == "1123") {
        if (status != nullptr && status->wearing714) {
            return;
        }
        const GameObject* room = scenes().FindWithTag("room1123");
        LevelObject* level = room != nullptr ? room->GetComponent<LevelObject>() : nullptr;
        // The event starts only from state 0, so touching the item again does nothing once the
        // event has moved on.
        if (level != nullptr && level->EventState == 0) {
            level->ActivateEvent();
        }
    } else if (itemId == "1162") {
        ItemNeighbours::GrantAchievement(scenes(), "1162");
        VYR1162(itm.transform());
    }
}

// Allows one hazmat suit and one vest of whatever kind; the two rules are separate, so a suit and
// a vest may be carried together. Slots are compared by name without looking at their used flag,
// so emptying a slot has to clear its name too.
bool Inventory::Refused(const std::string& itemId) const
{
    const auto anySlot = [this](const auto& holds) {
        return std::any_of(ics.begin(), ics.end(), [&holds](const Handle<CellScript>& slot) {
            return slot.Get() != nullptr && holds(slot->name);
        });
    };
    if (itemId == "hazmat" && anySlot([](const std::string& name) { return name == "hazmat"; })) {
        ItemNeighbours::ShowKey("game.inv.haveHazmat");
        return true;
    }
    if (itemId.ends_with("vest") && anySlot([](const std::string& name) { return name.ends_with("vest"); })) {
        ItemNeighbours::ShowKey("game.inv.haveVest");
        return true;
    }
    return false;
}

// An id listed for an achievement ends the search there; otherwise a memory plays its clip and, if
// it has a thought, shows it.
void Inventory::PickUpCues(const std::string& itemId)
{
    for (const PickUpAchievement& grant : PickUpAchievements) {
        if (itemId == grant.itemId) {
            ItemNeighbours::GrantAchievement(scenes(), grant.achievement);
            return;
        }
    }
    for (const Memory& memory : Memories) {
        if (itemId != memory.itemId) {
            continue;
        }
        if (const GameModSounds* sounds = ItemNeighbours::Sounds()) {
            ItemNeighbours::PlayOnPlayer(scenes(), RandomClip(sounds->VYR1162NostalgiaCancer));
        }
        if (*memory.thought != '\0') {
            ItemNeighbours::ShowText(memory.thought);
        }
    }
}

// Copies what the slot needs from the world item and destroys the item last, since its components
// are read until then. The slot must be free; AddItem checks that.
void Inventory::TakeIntoSlot(ItemScript& itm, CellScript& slot)
{
    const std::string itemId = itm.prefab;
    PickUpCues(itemId);
    if (IsKeyCard(itemId)) {
        // Set on the item before the sound plays and before the copy below, so the pick-up and the
        // slot both use the key card's sound.
        itm.pickSound = 1;
    }
    ItemNeighbours::PlayPickSound(scenes(), itm.pickSound);
    // A content pack's picture named after the item's `img` shows in its place (CellScript::ShowPicture).
    slot.img = itm.spr;
    slot.name = itemId;
    slot.s = itm.s;
    slot.itInt = itm.ItemInt;
    slot.battery = itm.itemState;
    slot.pickSound = itm.pickSound;
    if (itemId == "clipboard" || itemId == "fineclipboard") {
        const LevelObject* level = itm.GetComponent<LevelObject>();
        // A clipboard in the world carries its contents as text in the RoomID of its LevelObject.
        // Without that component the text is empty, and the clipboard gets its full count of empty
        // entries.
        slot.clipboardItems = ClipboardEntriesFrom(level != nullptr ? level->RoomID : std::string(),
                                                   itemId == "clipboard" ? ClipboardEntries : FineClipboardEntries);
    } else if (itemId == "cup") {
        if (const Cup* world = itm.GetComponent<Cup>()) {
            slot.SetCup(world->cup, world->cupused);
        }
    } else if (itemId == "hazmat" || itemId.ends_with("vest")) {
        // Used before the slot counts as in use, so the meter puts it on without an equip step.
        slot.UseItem();
    }
    slot.used = true;
    slot.UpdateState();
    scenes().Destroy(itm.gameObject());
}

// Offers the first usable item within its own reach, in the order the scene lists them, which need
// not be the nearest. The handled item is only compared by address and never read, because it may
// already have been given up for destruction.
void Inventory::TargetNextItem(const ItemScript* handled)
{
    const GameObject* player = Player.Get();
    RoomTemplates* hub = rt.Get() != nullptr ? rt.Get() : RoomTemplates::instance.Get();
    if (player == nullptr || hub == nullptr) {
        return;
    }
    for (ItemScript* item : scenes().FindObjectsOfType<ItemScript>()) {
        if (item == handled || !item->canuse || item->untouchable()) {
            continue;
        }
        // Each item sets its own reach, and a distance exactly equal to it still counts.
        if (glm::distance(item->transform().position(), player->transform().position()) > item->usedis) {
            continue;
        }
        hub->pickuphand = item->gameObject();
        item->PointHint(true);
        return;
    }
}

// Opening, closing and use mode

void Inventory::UseItem()
{
    show = false;
    useitem = true;
    ChangeState();
}

// Applies the current value of show, which the caller sets beforehand. Closing without a previous
// opening does no harm to sound or time: the list of paused sources is empty and timeStopped is
// false.
void Inventory::ChangeState()
{
    SceneManager& world = scenes();
    if (show) {
        pausedSources.clear();
        for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) {
            // Only sources that are playing are paused and recorded, so one that was silent or
            // paused before does not start up on closing. The radio keeps playing while the
            // inventory is open.
            if (source->gameObject().name() != "RadioObj" && source->isPlaying()) {
                source->Pause();
                pausedSources.emplace_back(source);
            }
        }
        for (const Handle<GameObject>& control : input) {
            SetShown(control, false);
        }
        // Only a game of one player stops: the other player's world must go on.
        if (world.FindObjectsOfType<NetworkedPlayer>().size() <= 1) {
            world.time().SetTimeScale(0.0F);
            timeStopped = true;
        }
        for (const Handle<CellScript>& slot : ics) {
            if (CellScript* shown = slot.Get()) {
                shown->SetPictureShown(true);
            }
        }
        return;
    }
    for (Handle<AudioSource>& source : pausedSources) {
        // A source may have been destroyed while the inventory was open; its handle is then empty
        // and is skipped.
        if (AudioSource* paused = source.Get()) {
            paused->UnPause();
        }
    }
    pausedSources.clear();
    for (const Handle<GameObject>& control : input) {
        SetShown(control, true);
    }
    // The time scale is reset only if this inventory stopped it, so closing in a game with two
    // players leaves the scale alone.
    if (timeStopped) {
        world.time().SetTimeScale(1.0F);
        timeStopped = false;
    }
    for (const Handle<CellScript>& slot : ics) {
        if (CellScript* hidden = slot.Get()) {
            hidden->SetPictureShown(false);
        }
    }
    std::vector<CellScript*> views;
    for (const Handle<CellScript>& slot : clipboardICS) {
        if (CellScript* view = slot.Get()) {
            views.push_back(view);
        }
    }
    for (CellScript* view : FineClipboardSlots()) {
        views.push_back(view);
    }
    for (CellScript* view : views) {
        // The cells held copies of the clipboard's entries. Marking them unused keeps them from
        // counting as items while the view is closed; the next opening fills them again from the
        // clipboard.
        view->used = false;
        view->SetPictureShown(false);
    }
}

// Use mode comes first and returns early, so Tab leaves that mode and cannot open the inventory in
// the same frame.
void Inventory::Update()
{
    FindPlayer();
    const Input* keys = scenes().services().Find<Input>();
    const bool tab = keys != nullptr && keys->GetKeyDown(KeyCode::Tab);
    if (useitem) {
        SetShown(useit, true);
        if (tab) {
            TabInUseMode();
        }
        return;
    }
    SetShown(useit, false);
    if (tab) {
        show = !show;
        ChangeState();
    }
    // Outside use mode the chosen key card and the item in hand are cleared on each update, so a
    // choice does not outlive the mode.
    if (RoomTemplates* hub = rt.Get() != nullptr ? rt.Get() : RoomTemplates::instance.Get()) {
        hub->UseKeyCard = 0;
        hub->UseHand.clear();
    }
}

// Puts away whatever use mode had open, a state meter or a document, then ends the mode. The label
// is hidden by the next Update, once it sees useitem false.
void Inventory::TabInUseMode()
{
    const ItemsStatus* status = itemStatus.Get() != nullptr ? itemStatus.Get() : ItemsStatus::instance.Get();
    if (ItemStateUi* meter = stateUI.Get(); meter != nullptr && meter->gameObject().activeSelf()) {
        meter->gameObject().SetActive(false);
        if (const GameObject* player = Player.Get()) {
            // The collider and the maximum stamina are restored only when the meter was really
            // open. While 714 is worn the stamina limit is left as it is.
            if (auto* collider = player->GetComponent<CharacterController>()) {
                collider->SetEnabled(true);
            }
        }
        Stamina* stamina = scenes().FindObjectOfType<Stamina>();
        if (stamina != nullptr && (status == nullptr || !status->wearing714)) {
            stamina->ChangeMaxStamina(TabStamina);
        }
    }
    if (status != nullptr && status->documentObject.Get() != nullptr && status->documentObject->activeSelf()) {
        status->documentObject->SetActive(false);
        // The two code overlays belong to the open document, so they are hidden with it.
        if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
            SetShown(hub->burntnotecode, false);
            SetShown(hub->doc372code, false);
        }
    }
    useitem = false;
}

// Clipboard views

void Inventory::openClipBoard(CellScript& clipboard)
{
    std::vector<CellScript*> view;
    for (const Handle<CellScript>& slot : clipboardICS) {
        if (CellScript* live = slot.Get()) {
            view.push_back(live);
        }
    }
    OpenClipboardView(clipboard, view);
}

void Inventory::openFineClipBoard(CellScript& clipboard) { OpenClipboardView(clipboard, FineClipboardSlots()); }

// Fills the given cells from the ids stored in the clipboard, reading the item data from each id's
// template because the clipboard keeps ids only. The carried slots' pictures are hidden first, so
// the view takes their place.
void Inventory::OpenClipboardView(CellScript& clipboard, const std::vector<CellScript*>& view)
{
    for (const Handle<CellScript>& slot : ics) {
        if (CellScript* hidden = slot.Get()) {
            hidden->SetPictureShown(false);
        }
    }
    for (CellScript* slot : view) {
        // Links each cell back to the clipboard slot it was filled from, including cells that stay
        // empty.
        slot->clipBoard = &clipboard;
        // A negative cell is given an index just past the list, so it falls into the same empty
        // case as a cell beyond the last entry and is never used as a huge unsigned index.
        const std::size_t entry =
            slot->cell >= 0 ? static_cast<std::size_t>(slot->cell) : clipboard.clipboardItems.size();
        const std::string itemId = entry < clipboard.clipboardItems.size() ? clipboard.clipboardItems[entry] : "";
        const GameObject* found = itemId.empty() ? nullptr : ItemNeighbours::Template(itemId);
        const ItemScript* item = found != nullptr ? found->GetComponent<ItemScript>() : nullptr;
        // An empty entry and an id without a usable template end alike: the cell is cleared, so
        // nothing from the clipboard shown before remains in it.
        if (item == nullptr) {
            slot->name.clear();
            slot->img.clear();
            slot->used = false;
        } else {
            slot->img = item->spr;
            slot->name = item->prefab;
            slot->s = item->s;
            slot->itInt = item->ItemInt;
            slot->pickSound = item->pickSound;
            slot->used = true;
        }
        slot->UpdateState();
        slot->SetPictureShown(true);
    }
}

// The VYR-1162 exchange

void Inventory::VYR1162(Transform& toSpawn)
{
    std::vector<CellScript*> carried;
    for (const Handle<CellScript>& slot : ics) {
        if (CellScript* live = slot.Get(); live != nullptr && live->used) {
            carried.push_back(live);
        }
    }
    AudioSource* opening = toSpawn.gameObject().GetComponent<AudioSource>();
    const GameModSounds* sounds = ItemNeighbours::Sounds();
    if (carried.empty()) {
        if (Health* health = Health::instance.Get(); health != nullptr && !health->godmode) {
            health->noBloodDrop = false;
            // The same one to ten ratio as Health::ChangeHealth, written directly, so CheckHealth
            // has to follow: a player at blood loss 80 reaches 107 and dies.
            health->Bloodloss += VYR1162Wound;
            health->Injuries += VYR1162Injury;
            health->CheckHealth(GameText("game.inv.vyr1162"));
        }
        if (opening != nullptr && sounds != nullptr) {
            opening->PlayOneShot(RandomClip(sounds->VYR1162BodyHorrorExchange));
        }
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            blink->EnableWhiteScreenForTime(VYR1162Cover);
        }
    } else {
        // With three items the draw gives 0, 1 or 2; a single item needs no draw.
        const int chosen = carried.size() > 1 ? Random::Range(0, static_cast<int>(carried.size())) : 0;
        carried[static_cast<std::size_t>(chosen)]->DeleteItem();
        if (opening != nullptr && sounds != nullptr) {
            opening->PlayOneShot(RandomClip(sounds->VYR1162Exchange));
        }
    }
    if (vyr1162spawn.empty()) {
        Log::Warning("Inventory: VYR-1162 has nothing to give");
        return;
    }
    const TemplateRef& given =
        vyr1162spawn[static_cast<std::size_t>(Random::Range(0, static_cast<int>(vyr1162spawn.size())))];
    const GameObject* original = scenes().FindTemplate(given.name);
    if (original == nullptr) {
        Log::Error("Cant Find: " + given.name);
        return;
    }
    // The gift takes the position of the exchange object but not its rotation.
    GameObject& gift = scenes().Instantiate(*original, toSpawn.position(), Quaternion(1.0F, 0.0F, 0.0F, 0.0F));
    if (auto* body = gift.GetComponent<Rigidbody>()) {
        // The template may be held still; the copy has to fall freely from where it appears.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    const GameObject* player = Player.Get();
    const auto* box = gift.GetComponent<BoxCollider>();
    const auto* controller = player != nullptr ? player->GetComponent<CharacterController>() : nullptr;
    if (Physics* physics = scenes().services().Find<Physics>();
        physics != nullptr && box != nullptr && controller != nullptr) {
        // The gift can appear right at the player, so their colliders ignore each other and
        // neither is pushed away.
        physics->IgnoreCollision(*box, *controller);
    }
    ItemScript* gate = toSpawn.gameObject().GetComponent<ItemScript>();
    ItemScript* item = gift.GetComponent<ItemScript>();
    if (gate != nullptr) {
        // The exchange object is made unusable as the gift appears, so the prompt and the hand set
        // below lead to the gift instead of a second exchange.
        gate->canuse = false;
    }
    if (GameObject* symbol = scenes().FindWithTag("pickupsymbol")) {
        if (FollowIcon* hint = symbol->GetComponent<FollowIcon>()) {
            hint->ShowPickUpObject(&gift.transform(), item != nullptr ? item->itemText : std::string());
        }
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->usehand = gift;
    }
    if (item != nullptr) {
        item->canuse = true;
        item->CheckGround();
    }
    if (gate != nullptr) {
        // Ties the exchange object to its gift; this needs the finished copy and therefore comes
        // at the end.
        gate->cantTouch = gift;
    }
}

} // namespace facility
