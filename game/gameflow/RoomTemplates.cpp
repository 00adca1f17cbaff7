/*
 * Keeps the game scene's shared state and turns taps into actions on doors, elevators, code panels
 * and items. Start looks up the sounds and begins two repeating calls, one for the disease timers
 * and one that drops tap targets out of reach. Update passes a pointer press to Tap, which acts on
 * usehand and pickuphand, the same two handles that DropFarTapTargets clears. Door and disease
 * messages go through ShowText into one text object, and the static instance handle leads other
 * code to the hub.
 */
#include "game/gameflow/RoomTemplates.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/DiseaseTimers.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/interfaces/CodePanel.hpp"
#include "game/interfaces/DiseasePatient.hpp"
#include "game/interfaces/FollowIcon.hpp"
#include "game/interfaces/ItemTaker.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/interfaces/TapButton.hpp"
#include "game/interfaces/TapDoor.hpp"
#include "game/interfaces/TapItem.hpp"

namespace facility {

namespace {

constexpr int LowestFallbackSeed = 1111111;
constexpr int FallbackSeedEnd = 9999999;
constexpr float TextSeconds = 5.0F;
constexpr double DiseasePeriod = 0.5;
constexpr double TapTargetPeriod = 2.0;
constexpr float TapReach = 5.0F;
// Compared with the patient's blood loss in SaveMonitor: at 100 or more the player counts as dead
// and can't save.
constexpr float Dead = 100.0F;
const Color SavedColor{0.0F, 1.0F, 0.0F, 1.0F};
const Color RefusedColor{1.0F, 0.0F, 0.0F, 1.0F};
constexpr std::string_view HandSymbolTag = "handsymbol";
constexpr std::string_view PlayerTag = "Player";

// Null both when no object has the tag and when the tagged object lacks a FollowIcon, so callers
// need a single check.
FollowIcon* IconTagged(const SceneManager& scenes, std::string_view tag)
{
    GameObject* object = scenes.FindWithTag(tag);
    return object != nullptr ? object->GetComponent<FollowIcon>() : nullptr;
}

} // namespace

Handle<RoomTemplates> RoomTemplates::instance;

const ComponentType& RoomTemplates::StaticType()
{
    // Start passes two of these names to InvokeRepeating as strings, so the spelling here and
    // there has to stay the same.
    static const ComponentType type = ComponentType::Define<RoomTemplates>("RoomTemplates")
                                          .Method("VYR1025Update", &RoomTemplates::VYR1025Update)
                                          .Method("DropFarTapTargets", &RoomTemplates::DropFarTapTargets)
                                          .Method("SetCodes", &RoomTemplates::SetCodes)
                                          .Method("SaveMonitor", &RoomTemplates::SaveMonitor);
    return type;
}

// The three door clips, the list of reported texts and the two cached objects are left out,
// because the hub fills them itself while running.
void RoomTemplates::VisitFields(FieldVisitor& fields)
{
    fields.Field("GeneratorSeed", GeneratorSeed);
    fields.Field("originalSeed", originalSeed);
    fields.Field("AccessCode", AccessCode);
    fields.Field("MTCode", MTCode);
    fields.Field("doc372code", doc372code);
    fields.Field("burntnotecode", burntnotecode);
    fields.Field("roomName", roomName);
    fields.Field("PlayerZone", PlayerZone);
    fields.Field("toZone2", toZone2);
    fields.Field("intro", intro);
    fields.Field("ntf_spawned", ntf_spawned);
    fields.Field("ntfSource", ntfSource);
    fields.Field("console_used", console_used);
    fields.Field("lczlockdown", lczlockdown);
    fields.Field("vyr895video", vyr895video);
    fields.Field("RDCEnabled", RDCEnabled);
    fields.Field("RDCUsed", RDCUsed);
    fields.Field("itemsRefined", itemsRefined);
    fields.Field("roomsCount", roomsCount);
    fields.Field("roomsFounded", roomsFounded);
    fields.Field("ntfZone", ntfZone);
    fields.Field("usehand", usehand);
    fields.Field("pickuphand", pickuphand);
    fields.Field("UseKeyCard", UseKeyCard);
    fields.Field("UseHand", UseHand);
    fields.Field("showText", showText);
    fields.Field("input", input);
    fields.Field("keypadhud", keypadhud);
    fields.Field("saveMonitor", saveMonitor);
    fields.Field("Generator", Generator);
    fields.Field("StartGame", StartGame);
    fields.Field("cont", cont);
    fields.Field("door1", door1);
    fields.Field("door2", door2);
    fields.Field("stopHiding", stopHiding);
    fields.Field("stopHidingSource", stopHidingSource);
    fields.Field("VYR1025state", VYR1025state);
    fields.Field("panel294", panel294);
    fields.Field("input294", input294);
    fields.Field("text294", text294);
    fields.Field("vyr294", vyr294);
    fields.Field("items_list", items_list);
    fields.Field("npc_list", npc_list);
    fields.Field("rooms_spawned", rooms_spawned);
    fields.Field("nearCSOpt", nearCSOpt);
    fields.Field("roomSprites", roomSprites);
    fields.Field("roomSprite", roomSprite);
    fields.Field("lcz_rooms1", lcz_rooms1);
    fields.Field("lcz_rooms2", lcz_rooms2);
    fields.Field("lcz_rooms3", lcz_rooms3);
    fields.Field("lcz_rooms4", lcz_rooms4);
    fields.Field("lcz_corner", lcz_corner);
    fields.Field("hcz_rooms1", hcz_rooms1);
    fields.Field("hcz_rooms2", hcz_rooms2);
    fields.Field("hcz_rooms3", hcz_rooms3);
    fields.Field("hcz_rooms4", hcz_rooms4);
    fields.Field("hcz_corner", hcz_corner);
    fields.Field("ez_rooms1", ez_rooms1);
    fields.Field("ez_rooms2", ez_rooms2);
    fields.Field("ez_rooms3", ez_rooms3);
    fields.Field("ez_rooms4", ez_rooms4);
    fields.Field("ez_corner", ez_corner);
    fields.Field("sp", sp);
    fields.Field("spawn", spawn);
    fields.Field("checkpoints", checkpoints);
}

// The result points at the hub's own member, so what a caller removes from the list is gone from
// the hub too. Zone 2 with kind 5 reads lists[1][4], which is hcz_corner.
std::vector<RoomPrefab>* RoomTemplates::RoomList(int zone, int kind)
{
    std::vector<RoomPrefab>* lists[3][5] = {
        {&lcz_rooms1, &lcz_rooms2, &lcz_rooms3, &lcz_rooms4, &lcz_corner},
        {&hcz_rooms1, &hcz_rooms2, &hcz_rooms3, &hcz_rooms4, &hcz_corner},
        {&ez_rooms1, &ez_rooms2, &ez_rooms3, &ez_rooms4, &ez_corner},
    };
    // Both numbers count from 1. The test has to come before the subtraction, since zone 0 would
    // otherwise index row -1.
    if (zone < 1 || zone > 3 || kind < 1 || kind > 5) {
        return nullptr;
    }
    return lists[zone - 1][kind - 1];
}

void RoomTemplates::Awake()
{
    // The loading screen or the restore sets the real seed; this one only keeps a level opened some other way
    // from running unseeded. It comes from the cosmetic stream because the shared one is at seed 0 until a game
    // seeds it, which would give every launch the same seed.
    if (GeneratorSeed == 0) {
        GeneratorSeed = Random::Cosmetic().Range(LowestFallbackSeed, FallbackSeedEnd);
    }
}

void RoomTemplates::OnEnable() { instance = this; }

void RoomTemplates::Start()
{
    // Without loaded content the clips stay unset, but the repeating calls below start all the
    // same.
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        keyentered = content->SelectedMod.sounds.KeyCardUse;
        keyfailed = content->SelectedMod.sounds.KeyCardFailed;
        pressed = content->SelectedMod.sounds.ButtonUse;
        if (AudioSource* source = stopHidingSource.Get()) {
            source->clip = LoadFiles::GetClip(content->SelectedMod.sounds.HorrorSFX, "Horror15");
        }
    }
    InvokeRepeating("VYR1025Update", DiseasePeriod, DiseasePeriod);
    InvokeRepeating("DropFarTapTargets", TapTargetPeriod, TapTargetPeriod);
}

void RoomTemplates::OnDestroy()
{
    // A hub enabled later has already taken the handle over in OnEnable, and destroying the older
    // one must not clear it.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void RoomTemplates::Update()
{
    const Input* frameInput = scenes().services().Find<Input>();
    // Only the press itself counts, so holding the pointer down doesn't use a door again in each
    // frame.
    if (frameInput != nullptr && frameInput->GetPointerDown(0)) {
        Tap();
    }
}

void RoomTemplates::ShowText(const std::string& text) { ShowTextTime(text, TextSeconds); }

void RoomTemplates::ShowTextTime(const std::string& text, float delay)
{
    if (ui::Text* line = TextOf(showText, "showText")) {
        line->text = text;
    }
    // Earlier clearings are left running, so a line shown shortly after another is cleared early.
    StartCoroutine(ClearTextAfter(delay));
}

Routine RoomTemplates::ClearTextAfter(float delay)
{
    // The text object is looked up again after the wait instead of being kept across it, as it may
    // be gone by then.
    co_await WaitSeconds(delay);
    if (ui::Text* line = TextOf(showText, "showText")) {
        line->text.clear();
    }
}

// Being const, this can't go through TextOf, which records what it reports. A missing line
// therefore gives an empty string without a log entry.
std::string RoomTemplates::ShownText() const
{
    const GameObject* line = showText.Get();
    const ui::Text* widget = line != nullptr ? line->GetComponent<ui::Text>() : nullptr;
    return widget != nullptr ? widget->text : std::string();
}

ui::Text* RoomTemplates::TextOf(const Handle<GameObject>& object, std::string_view field)
{
    GameObject* holder = object.Get();
    if (ui::Text* text = holder != nullptr ? holder->GetComponent<ui::Text>() : nullptr) {
        return text;
    }
    // The field name is the key of the report. Messages can be shown over and over, and without
    // this list a missing object would add an error to the log each time.
    if (std::ranges::find(reportedMissingTexts, field) == reportedMissingTexts.end()) {
        reportedMissingTexts.emplace_back(field);
        Log::Error("RoomTemplates: " + std::string(field) + " has no text to show");
    }
    return nullptr;
}

// Writes the codes as they are at the moment of the call, so a later change of MTCode or
// AccessCode shows only after another call.
void RoomTemplates::SetCodes()
{
    if (ui::Text* code = TextOf(doc372code, "doc372code")) {
        code->text = MTCode;
    }
    if (ui::Text* code = TextOf(burntnotecode, "burntnotecode")) {
        code->text = AccessCode;
    }
}

void RoomTemplates::ShowKeyPad(TapDoor& door)
{
    GameObject* panel = keypadhud.Get();
    CodePanel* codePanel = panel != nullptr ? panel->GetComponent<CodePanel>() : nullptr;
    if (codePanel == nullptr) {
        Log::Error("RoomTemplates: the scene has no code panel");
        return;
    }
    // The door is set before the panel becomes active, so anything the panel does on being shown
    // already finds the right door.
    codePanel->SetDoor(door);
    panel->SetActive(true);
}

// One tap serves both targets, the button first. The item handle is read only after UseButton has
// returned, so it reflects whatever using the button changed.
void RoomTemplates::Tap()
{
    if (GameObject* button = usehand.Get()) {
        UseButton(*button);
    }
    if (GameObject* item = pickuphand.Get()) {
        PickUp(*item);
    }
}

// Works through the cases in a fixed order: no door, a door with a code, a plain door, an
// elevator. Each case but the last returns, so the later ones can rely on the earlier tests.
void RoomTemplates::UseButton(GameObject& button)
{
    const TapButton* trigger = button.GetComponent<TapButton>();
    if (trigger == nullptr) {
        return;
    }
    TapDoor* door = trigger->TargetDoor();
    if (door == nullptr) {
        ShowText(GameText(trigger->IsCardReader() ? "game.ds.keyNothing" : "game.ds.buttonNothing"));
        return;
    }
    // Tested before the elevator, so a door that has both a code and an elevator brings up the
    // code panel. The target is kept while the player types.
    if (!door->DoorCode().empty()) {
        ShowKeyPad(*door);
        return;
    }
    if (!door->hasElevator()) {
        // UseDoor is called whatever card is held; the level test below decides only whether the
        // target is kept. With UseKeyCard 2 and a key level of 3 it stays, with 3 and 3 it is
        // dropped.
        door->UseDoor(false, false);
        // With too low a card the target stays, so another tap with a better card can follow.
        if (UseKeyCard >= door->KeyLevel()) {
            usehand = nullptr;
            HandIconStopsFollowing();
        }
        return;
    }
    // Floor 0 silences the messages of a running elevator and of one on another floor, but not the
    // message that it is already here.
    const int floor = trigger->FloorNumber();
    // While the timer runs a tap doesn't reach the door at all, and the target stays for a later
    // try.
    if (door->elevatorTimer() > 0.0F) {
        if (floor != 0) {
            ShowText(GameText("game.elevator.a1"));
        }
    } else if (door->elevatorFloor() == floor) {
        // An open door is left alone, so repeated taps at the elevator's own floor only show the
        // message again.
        if (!door->IsOpened()) {
            door->UseDoor(true, false);
        }
        ShowText(GameText("game.elevator.a2"));
    } else {
        if (floor != 0) {
            ShowText(GameText("game.elevator.a3"));
        }
        // The elevator is on another floor and the tap has been spent on it, so the button stops
        // being the target and the hand icon lets go of it.
        door->UseDoor(false, false);
        HandIconStopsFollowing();
        usehand = nullptr;
    }
}

const VYR294CupsType* RoomTemplates::getCup(std::string_view name) const
{
    const auto sameName = [name](const std::string& other) {
        // This form of std::equal takes both ends and so compares the lengths too: "tea" doesn't
        // match "teas", and a shorter name is never read past its end.
        return std::equal(other.begin(), other.end(), name.begin(), name.end(), [](char a, char b) {
            // std::tolower is undefined for negative values other than EOF, which a plain char can
            // hold for bytes above 0x7F, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const VYR294CupsType& drink : vyr294) {
        if (std::any_of(drink.names.begin(), drink.names.end(), sameName)) {
            // Points into vyr294, so the result must not be kept across a change to that table.
            return &drink;
        }
    }
    return nullptr;
}

void RoomTemplates::PickUp(GameObject& item)
{
    const TapItem* worldItem = item.GetComponent<TapItem>();
    // A refused item is passed over silently because it is a normal state of play, while a missing
    // inventory below is logged as a fault of the scene.
    if (worldItem == nullptr || !worldItem->usable() || worldItem->untouchable()) {
        return;
    }
    ItemTaker* inventory = scenes().FindObjectOfType<ItemTaker>();
    if (inventory == nullptr) {
        Log::Error("RoomTemplates: no inventory takes '" + item.name() + "'");
        return;
    }
    inventory->AddItem(item);
}

GameObject* RoomTemplates::HandSymbol(const SceneManager& world)
{
    RoomTemplates* hub = instance.Get();
    // A hub that belongs to another scene manager must not lend its cached symbol, nor have it
    // replaced by one from this world, so the search here bypasses the cache.
    if (hub == nullptr || &hub->scenes() != &world) {
        return world.FindWithTag(HandSymbolTag);
    }
    GameObject* symbol = hub->handSymbol.Get();
    // The handle alone is not enough: the object may still exist but be hidden or carry another
    // tag. A failed search stores null, so the next call searches again.
    if (symbol == nullptr || !symbol->activeInHierarchy() || !symbol->CompareTag(HandSymbolTag)) {
        symbol = world.FindWithTag(HandSymbolTag);
        hub->handSymbol = symbol;
    }
    return symbol;
}

void RoomTemplates::HandIconStopsFollowing()
{
    GameObject* symbol = HandSymbol(scenes());
    if (FollowIcon* hand = symbol != nullptr ? symbol->GetComponent<FollowIcon>() : nullptr) {
        // A null target releases the icon from the button it was following. Callers clear usehand
        // themselves, as this touches only the icon.
        hand->SetObjectToFollow(nullptr);
    }
}

const GameObject* RoomTemplates::TaggedPlayer()
{
    GameObject* body = taggedPlayer.Get();
    // The same cache test as in HandSymbol. A player object that is swapped or deactivated is
    // replaced at the next call, so distances are measured from the current body.
    if (body == nullptr || !body->activeInHierarchy() || !body->CompareTag(PlayerTag)) {
        body = scenes().FindWithTag(PlayerTag);
        taggedPlayer = body;
    }
    return body;
}

void RoomTemplates::DropFarTapTargets()
{
    const GameObject* player = TaggedPlayer();
    if (player == nullptr) {
        // Without a player there is no distance to measure, so both targets are kept until one is
        // found.
        return;
    }
    const Vector3 at = player->transform().position();
    // An empty handle counts as not far, so an icon is told to let go only when a target is really
    // dropped. A target at exactly 5 units stays and one at 5.1 goes.
    const auto farAway = [&at](const Handle<GameObject>& target) {
        return target && glm::distance(target->transform().position(), at) > TapReach;
    };
    if (farAway(pickuphand)) {
        pickuphand = nullptr;
        if (FollowIcon* pickUp = IconTagged(scenes(), "pickupsymbol")) {
            pickUp->ShowPickUpObject(nullptr, "");
        }
    }
    if (farAway(usehand)) {
        usehand = nullptr;
        HandIconStopsFollowing();
    }
}

void RoomTemplates::VYR1025Update()
{
    DiseasePatient* patient = scenes().FindObjectOfType<DiseasePatient>();
    if (patient == nullptr) {
        return;
    }
    // The timers reach the hub only through these two callbacks, one to show a line and one to
    // look up its text.
    const DiseaseTimers::Hub hub{[this](const std::string& text) { ShowText(text); },
                                 [](std::string_view key) { return GameText(key); }};
    // Any draw the timers make comes from the shared stream, not the cosmetic one, and so shifts
    // the numbers that later users of that stream get.
    DiseaseTimers::VYR1025Update(VYR1025state, *patient, Random::Shared(), hub);
}

// The tests run from the most lasting refusal to the most passing one: the difficulty, the
// player's death, then whether a save is allowed now. A scene without a GM refuses to save, while
// one without a patient skips the death test.
void RoomTemplates::SaveMonitor()
{
    const GM* difficulty = scenes().FindObjectOfType<GM>();
    bool saved = false;
    std::string answer;
    if (difficulty == nullptr || !difficulty->normal) {
        answer = english::MonitorYouCantSave;
    } else if (const DiseasePatient* player = scenes().FindObjectOfType<DiseasePatient>();
               player != nullptr && player->Bloodloss() >= Dead) {
        answer = english::MonitorYouDied;
    } else if (SavedGames* saves = scenes().FindObjectOfType<SavedGames>();
               saves != nullptr && saves->IsSaveAllowed()) {
        // Being allowed to save doesn't mean the save succeeds. The result of Save decides, and a
        // failed one gives the same answer as a save that wasn't allowed.
        saved = saves->Save();
        answer = saved ? english::MonitorSaved : english::MonitorCantSaveNow;
    } else {
        answer = english::MonitorCantSaveNow;
    }
    if (ui::Text* line = TextOf(saveMonitor, "saveMonitor")) {
        line->text = answer;
        line->color = saved ? SavedColor : RefusedColor;
    }
}

} // namespace facility
