/*
 * Turns two stored codes, s1 for what is worn and s2 for what is held, into overlays, devices and
 * player effects, and runs the amulet, the documents and the monitor screens beside them.
 * ChangeItem sets a code by hand and LoadSave takes both as restored; either way EquipItem and
 * EquipItem2 then carry them out. cs1 and cs2, the slots behind the codes, must be set before
 * that, because the goggles and the radio take their slot from them. The goggle battery and the
 * amulet run on repeating calls by method name, which last until cancelled.
 */
#include "game/player/ItemsStatus.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/PackPicture.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "game/content/Settings.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/NetworkedRoomObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemNeighbours.hpp"
#include "game/player/LookAtSomePoint.hpp"
#include "game/player/NAV.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/Radio.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

Handle<ItemsStatus> ItemsStatus::instance;

namespace {

constexpr float CoverSeconds = 0.2F;
constexpr float GoggleOffFarClip = 20.0F;
constexpr float GoggleFarClip = 40.0F;
constexpr double GoggleBatterySeconds = 2.0;
constexpr float MonitorReach = 3.0F;
constexpr float DocumentScale = 1.5F;
// Equals AmuletStep, so timer427 counts in seconds; if only one of the two changes, the times in
// the text tables no longer mean seconds.
constexpr double AmuletPeriod = 0.5;
constexpr float AmuletStep = 0.5F;
constexpr float TransformationStart = 360.0F;
constexpr float AmuletDeath = 420.0F;
// This rate and the two below are per tick, with two ticks a second: 0.015 takes 0.03 off Injuries
// each second.
constexpr float AmuletHeal = 0.015F;
constexpr float AmuletBloodHeal = 0.03F;
constexpr float AmuletCure = 0.03F;
constexpr float AmuletLethal = 1e10F;
constexpr int DecalOdds = 25;
constexpr int DecalHit = 2;
// The pack pictures of the mask and goggle overlays; the 427 decal takes the pack's picture of its own name
// where the player drops it.
constexpr std::string_view gasmaskPackPicture = "GasmaskOverlay.png";
constexpr std::string_view nvgPackPicture = "NightVisionOverlay.png";
constexpr Vector4 RedMap{100.0F / 255.0F, 0.0F, 0.0F, 1.0F};
constexpr Vector4 BlackMap{0.0F, 0.0F, 0.0F, 1.0F};
constexpr const char* Thought1 = "\"Hey, I remember this movie!\"";
constexpr const char* Thought2 = "\"Why does this seem so familiar?\"";

// The amulet's texts: shown once each as the timer crosses into the second after `at`.
struct AmuletText {
    float at;
    const char* key;
};
// The second entry's time also starts the transformation sound in AmuletTick, so moving it moves
// both.
constexpr AmuletText EarlyTexts[] = {{60.0F, "game.vyr427.a1"}, {180.0F, "game.vyr427.a2"}};
constexpr AmuletText LateTexts[] = {{360.0F, "game.vyr427.a3"}, {390.0F, "game.vyr427.a4"}};

void PlayLooping(const Handle<AudioSource>& source)
{
    // The amulet calls this on its ticks, so a source already playing is left alone; a fresh Play
    // every half second would start the clip over.
    if (AudioSource* playing = source.Get(); playing != nullptr && !playing->isPlaying()) {
        playing->loop = true;
        playing->Play();
    }
}

void StopSource(const Handle<AudioSource>& source)
{
    if (AudioSource* playing = source.Get()) {
        playing->Stop();
    }
}

// The name with ".jpg" taken off, as documents are matched.
std::string PictureName(const std::string& picture)
{
    constexpr std::string_view jpg = ".jpg";
    std::string name = picture;
    // Only the first ".jpg" goes, wherever it stands: "docAC.jpg" becomes "docAC", and a name
    // without it comes back unchanged.
    if (const std::size_t at = name.find(jpg); at != std::string::npos) {
        name.erase(at, jpg.size());
    }
    return name;
}

} // namespace

const ComponentType& ItemsStatus::StaticType()
{
    // InvokeRepeating and CancelInvoke name these two methods by string, so the strings here and
    // in those calls must stay the same.
    static const ComponentType type = ComponentType::Define<ItemsStatus>("ItemsStatus")
                                          .Method("VYR427Update", &ItemsStatus::VYR427Update)
                                          .Method("updateBattery", &ItemsStatus::updateBattery);
    return type;
}

// figures178 is not visited; after a load, LoadSave fills it anew through EquipItem when the
// spectacles are worn.
void ItemsStatus::VisitFields(FieldVisitor& fields)
{
    fields.Field("s1", s1);
    fields.Field("s2", s2);
    fields.Field("cellS1", cellS1);
    fields.Field("cellS2", cellS2);
    fields.Field("cs1", cs1);
    fields.Field("cs2", cs2);
    fields.Field("old_s1", old_s1);
    fields.Field("wearing714", wearing714);
    fields.Field("using427", using427);
    fields.Field("timer427", timer427);
    fields.Field("wearingVest", wearingVest);
    fields.Field("Player", Player);
    fields.Field("radio", radio);
    fields.Field("radio_broken", radio_broken);
    fields.Field("NAVObject", NAVObject);
    fields.Field("navigator", navigator);
    fields.Field("overlay", overlay);
    fields.Field("gasmask", gasmask);
    fields.Field("nvg", nvg);
    fields.Field("vyr178", vyr178);
    fields.Field("documentObject", documentObject);
    fields.Field("documents", documents);
    fields.Field("monitors", monitors);
    fields.Field("vyr427sourceEffect", vyr427sourceEffect);
    fields.Field("vyr427sourceTransform", vyr427sourceTransform);
    fields.Field("decal427", decal427);
    fields.Field("nvsuper", nvsuper);
    fields.Field("input", input);
    fields.Field("saveButton", saveButton);
    fields.Field("nvgbatObject", nvgbatObject);
    fields.Field("blackNVG", blackNVG);
    fields.Field("monitor", monitor);
}

void ItemsStatus::OnEnable() { instance = this; }

void ItemsStatus::OnDestroy()
{
    // OnEnable lets the latest component take the instance, so an older one destroyed afterwards
    // must not clear it.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void ItemsStatus::Start()
{
    if (const GameModSounds* sounds = ItemNeighbours::Sounds()) {
        if (AudioSource* effect = vyr427sourceEffect.Get()) {
            effect->clip = LoadFiles::GetClip(sounds->VYR427, "Effect");
            effect->loop = true;
        }
        if (AudioSource* change = vyr427sourceTransform.Get()) {
            change->clip = LoadFiles::GetClip(sounds->VYR427, "Transform");
            change->loop = true;
        }
    }
}

void ItemsStatus::Update()
{
    const Input* keys = scenes().services().Find<Input>();
    const GameObject* viewer = documentObject.Get();
    // Backspace counts only while the viewer is open. Closing it gives back the hub's input, which
    // ShowScreen hid.
    if (keys != nullptr && keys->GetKeyDown(KeyCode::Backspace) && viewer != nullptr && viewer->activeSelf()) {
        SetShown(documentObject, false);
        SetShown(saveButton, false);
        SetShown(input, false);
        if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
            SetShown(hub->input, true);
        }
    }
    const Transform* looked = monitor.Get();
    const GameObject* player = Player.Get();
    if (looked == nullptr || player == nullptr) {
        return;
    }
    // A distance of exactly 3.0 still counts as near. Beyond it the gaze target is cleared, which
    // stops LookAtSomePoint from turning the player, and monitor is dropped so that this happens
    // once per departure.
    if (glm::distance(looked->position(), player->transform().position()) > MonitorReach) {
        if (LookAtSomePoint* gaze = scenes().FindObjectOfType<LookAtSomePoint>()) {
            gaze->toLook = nullptr;
        }
        SetShown(saveButton, false);
        monitor = nullptr;
    }
}

void ItemsStatus::ChangeItem(int s, int item)
{
    if (s == 1) {
        // Choosing the code already in place takes the item off: with s1 at 4, item 4 gives 0
        // while item 7 gives 7.
        s1 = item == s1 ? Nothing : item;
        EquipItem();
    } else if (s == 2) {
        s2 = item == s2 ? Nothing : item;
        EquipItem2();
    }
}

// Carries out s1 as it stands; a code outside 0 to 11 only closes the document viewer and
// refreshes Player. Cases that break share the ending below the switch, while goggles, spectacles
// and taking off close the inventory on their own and return.
void ItemsStatus::EquipItem()
{
    SetShown(documentObject, false);
    if (const Inventory* inventory = Inventory::instance.Get()) {
        Player = inventory->Player;
    }
    if (s1 < 0 || s1 > LastWornCode) {
        return;
    }
    Blink* blink = scenes().FindObjectOfType<Blink>();
    switch (s1) {
    case Nothing:
        TakeEverythingOff();
        return;
    case 1:
    case 2:
    case Hazmat:
    case 9:
    case 10:
        if (blink != nullptr) {
            blink->EnableBlackScreenForTime(CoverSeconds);
        }
        old_s1 = s1;
        ShowOverlay(gasmask, gasmaskPackPicture);
        break;
    case 4:
    case 5:
    case 6:
        PutOnGoggles(blink);
        return;
    case 7:
    case 8:
        old_s1 = s1;
        ShowOverlay(gasmask, gasmaskPackPicture);
        ItemNeighbours::GrantAchievement(scenes(), "1499");
        break;
    case LastWornCode:
        if (blink != nullptr) {
            blink->EnableBlackScreenForTime(CoverSeconds);
        }
        old_s1 = s1;
        ShowOverlay(vyr178, {});
        if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
            music->VYR178Start();
        }
        CloseInventory();
        PlaceVYR178Figures();
        return;
    default:
        return;
    }
    // Within this class only TakeEverythingOff clears the flag again.
    if (s1 == 2 || s1 == 8) {
        if (Stamina* stamina = scenes().FindObjectOfType<Stamina>()) {
            stamina->infinityStamina = true;
        }
    }
    CloseInventory();
}

// Undoes the effects of the worn codes without asking which one was on, so a new worn effect needs
// its reversal here too.
void ItemsStatus::TakeEverythingOff()
{
    if (CellScript* worn = cs1.Get(); worn != nullptr && worn->name == "hazmat") {
        // A throw from RemoveItem is only logged, because the fog, far clip, battery tick and
        // stamina below must still be reset.
        try {
            worn->RemoveItem();
        } catch (const std::exception& error) {
            Log::Warning(std::string("ItemsStatus: dropping the hazmat suit: ") + error.what());
        }
    }
    PlayerFog::Remove("nvgoggles");
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = GoggleOffFarClip;
    }
    ScreenBrightness* brightness = scenes().FindObjectOfType<ScreenBrightness>();
    const Settings* settings = Settings::instance.Get();
    if (brightness != nullptr && settings != nullptr) {
        if (ui::Slider* gamma = settings->screenGamma.Get()) {
            brightness->brightness = gamma->value();
        }
    }
    SetShown(blackNVG, false);
    SetShown(nvgbatObject, false);
    SetShown(nvsuper, false);
    // Without this the tick would go on draining the slot in cs1 after the goggles are off.
    CancelInvoke("updateBattery");
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(CoverSeconds);
    }
    old_s1 = Nothing;
    SetShown(overlay, false);
    if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
        music->VYR178Stop();
    }
    if (Stamina* stamina = scenes().FindObjectOfType<Stamina>()) {
        stamina->infinityStamina = false;
    }
    CloseInventory();
    if (brightness != nullptr && settings != nullptr) {
        brightness->brightness = settings->brightnessValue;
    }
    // A figure may already be gone, in which case its handle gives null and there is nothing to
    // destroy.
    for (Handle<GameObject>& figure : figures178) {
        if (GameObject* standing = figure.Get()) {
            scenes().Destroy(*standing);
        }
    }
    figures178.clear();
}

// Codes 4 and 6 spend the battery and 5 runs without it; 6 alone shows nvsuper. The view effects
// are applied first and the slot and battery checked afterwards, so each failing check has to deal
// with goggles already on screen.
void ItemsStatus::PutOnGoggles(Blink* blink)
{
    if (blink != nullptr) {
        blink->EnableBlackScreenForTime(CoverSeconds);
    }
    old_s1 = s1;
    ShowOverlay(nvg, nvgPackPicture);
    ScreenBrightness* brightness = scenes().FindObjectOfType<ScreenBrightness>();
    const Settings* settings = Settings::instance.Get();
    if (brightness != nullptr && settings != nullptr && settings->screenGamma.Get() != nullptr) {
        // Doubles the player's own gamma setting: a slider at 0.6 gives 1.2.
        brightness->brightness = settings->screenGamma->value() * 2.0F;
    }
    PlayerFog::Add("nvgoggles");
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = GoggleFarClip;
    }
    // The goggles draw from their slot's battery; without one they cannot be on.
    if (cs1.Get() == nullptr) {
        // Taking everything off removes the overlay, fog and far clip set just above, and closes
        // the inventory itself.
        s1 = Nothing;
        TakeEverythingOff();
        return;
    }
    if (s1 != 5) {
        // With an empty battery the goggles stay worn but blacked out, and no tick is started.
        if (cs1->battery <= 0) {
            GogglesDead();
            CloseInventory();
            return;
        }
        SetShown(nvsuper, s1 == 6);
        SetShown(nvgbatObject, true);
        // The first unit goes at once and the next after 2 s. A battery of 100 therefore reaches 0
        // on the 100th tick, 198 s after the goggles went on, and a battery of 1 is dead
        // immediately.
        updateBattery();
        InvokeRepeating("updateBattery", GoggleBatterySeconds, GoggleBatterySeconds);
    }
    CloseInventory();
}

void ItemsStatus::updateBattery()
{
    CellScript* worn = cs1.Get();
    if (worn == nullptr) {
        return;
    }
    worn->battery -= 1;
    if (worn->battery <= 0) {
        GogglesDead();
    }
}

// Leaves s1 and the overlay as they are; the black cover stays until TakeEverythingOff hides it.
void ItemsStatus::GogglesDead()
{
    if (GameObject* cover = blackNVG.Get()) {
        cover->SetActive(true);
        if (auto* image = cover->GetComponent<ui::Image>()) {
            image->color = Color{0.0F, 0.0F, 0.0F, 1.0F};
        }
    }
    SetShown(nvsuper, false);
}

void ItemsStatus::ShowOverlay(const std::string& picture, std::string_view packPicture)
{
    GameObject* shown = overlay.Get();
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    if (auto* image = shown->GetComponent<ui::Image>()) {
        image->color = Color{1.0F};
        ShowPackPicture(*image, picture, packPicture);
    }
}

void ItemsStatus::PlaceVYR178Figures()
{
    GameObject* figure = ItemNeighbours::Template("npc178");
    if (figure == nullptr) {
        return;
    }
    for (const NetworkedRoomObject* room : scenes().FindObjectsOfType<NetworkedRoomObject>()) {
        const std::vector<NTFWayPoint*> points = room->gameObject().GetComponentsInChildren<NTFWayPoint>();
        // Takes at most the first two way points of each room: a room with five gets two figures,
        // a room with one gets one.
        for (std::size_t i = 0; i < points.size() && i < 2; ++i) {
            figures178.emplace_back(
                &scenes().Instantiate(*figure, points[i]->transform().position(), Quaternion(1.0F, 0.0F, 0.0F, 0.0F)));
        }
    }
}

void ItemsStatus::CloseInventory()
{
    if (Inventory* inventory = Inventory::instance.Get()) {
        inventory->show = false;
        inventory->ChangeState();
    }
}

void ItemsStatus::EquipItem2()
{
    // All three devices are hidden first, so a switch from one to another leaves just the new one
    // showing.
    SetShown(radio, false);
    SetShown(radio_broken, false);
    SetShown(NAVObject, false);
    if (s2 == Nothing) {
        cs2 = nullptr;
        return;
    }
    if (s2 == 1 || s2 == 2) {
        if (GameObject* device = radio.Get()) {
            if (Radio* held = device->GetComponent<Radio>()) {
                // The slot and the battery flag are written before SetActive, so whatever runs on
                // activation finds them in place.
                held->cs = cs2;
                held->unlimitedBattery = s2 == 2;
            }
            device->SetActive(true);
        }
        return;
    }
    if (s2 >= 3 && s2 <= 6) {
        if (NAV* map = navigator.Get()) {
            // Code 3 gives a red map and 4 a black one, both without the full map; 5 adds the full
            // map, and 6 adds unlimited battery to that.
            map->color = s2 == 3 ? RedMap : BlackMap;
            map->fullMap = s2 >= 5;
            map->unlimitedBattery = s2 == 6;
        }
        SetShown(NAVObject, true);
        if (NAV* map = navigator.Get()) {
            map->SetEnabled(true);
        }
        return;
    }
    if (s2 == LastHeldCode) {
        SetShown(radio_broken, true);
    }
}

void ItemsStatus::LoadSave()
{
    const Inventory* inventory = Inventory::instance.Get();
    const std::vector<CellScript*> slots =
        inventory != nullptr ? inventory->AllSlots() : scenes().FindObjectsOfType<CellScript>(true);
    // The worn and held slots are found each on its own, so a held device in the same numbered slot as nothing
    // worn keeps its slot.
    for (CellScript* slot : slots) {
        // Code 0 is skipped because its cell number may be just the default 0, which could match a
        // real slot. A slot already bound is kept, and otherwise the first match wins.
        if (s1 != Nothing && slot->cell == cellS1 && cs1.Get() == nullptr) {
            cs1 = slot;
        }
        if (s2 != Nothing && slot->cell == cellS2 && cs2.Get() == nullptr) {
            cs2 = slot;
        }
    }
    // The codes are applied directly, since ChangeItem would take a repeated code as a request to
    // remove the item. The slots must be bound by now: goggles without one come off at once.
    EquipItem();
    EquipItem2();
}

void ItemsStatus::Start427()
{
    // Cancelling first keeps a second start from adding a second tick, which would run the timer
    // at double speed.
    CancelInvoke("VYR427Update");
    InvokeRepeating("VYR427Update", AmuletPeriod, AmuletPeriod);
    using427 = true;
}

// timer427 is kept, so the next use goes on from the time already reached.
void ItemsStatus::Stop427()
{
    CancelInvoke("VYR427Update");
    using427 = false;
}

void ItemsStatus::VYR427Update()
{
    // A timer at 359.5 gets one more amulet tick, which brings it to 360.0; the tick after that is
    // the first of the transformation.
    if (timer427 < TransformationStart) {
        AmuletTick();
    } else {
        TransformationTick();
    }
}

void ItemsStatus::AmuletTick()
{
    if (!using427) {
        StopSource(vyr427sourceEffect);
        StopSource(vyr427sourceTransform);
        return;
    }
    PlayLooping(vyr427sourceEffect);
    timer427 += AmuletStep;
    if (Health* health = Health::instance.Get()) {
        health->Injuries = std::max(0.0F, health->Injuries - AmuletHeal);
        // Blood loss starts to fall only once Injuries is down to 1. From 2.5 that takes about 100
        // ticks, or 50 s.
        if (health->Injuries <= 1.0F) {
            health->Bloodloss = std::max(0.0F, health->Bloodloss - AmuletBloodHeal);
        }
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        for (float& state : hub->VYR1025state) {
            state = std::max(0.0F, state - AmuletCure);
        }
    }
    if (timer427 > EarlyTexts[1].at) {
        PlayLooping(vyr427sourceTransform);
    }
    for (const AmuletText& text : EarlyTexts) {
        // At 60.0 nothing shows yet; at 60.5 the text appears and the timer jumps to 61.5, past
        // the window. Without the jump the tick at 61.0 would show it again.
        if (timer427 > text.at && timer427 <= text.at + 1.0F) {
            ItemNeighbours::ShowKey(text.key);
            timer427 = text.at + 1.5F;
        }
    }
}

void ItemsStatus::TransformationTick()
{
    // Unlike AmuletTick, this neither heals nor looks at using427, so only cancelling the repeat
    // halts it. Each of the four texts skips one second, so a timer started at 0 reaches 420 after
    // 416 s of use.
    timer427 += AmuletStep;
    PlayLooping(vyr427sourceEffect);
    PlayLooping(vyr427sourceTransform);
    for (const AmuletText& text : LateTexts) {
        if (timer427 > text.at && timer427 <= text.at + 1.0F) {
            ItemNeighbours::ShowKey(text.key);
            timer427 = text.at + 1.5F;
        }
    }
    Health* health = Health::instance.Get();
    if (health == nullptr) {
        return;
    }
    // Draws of 0, 1 and 2 all pass, so three values leave a decal, not two.
    if (Random::Range(0, DecalOdds) <= DecalHit) {
        health->dropDecal(decal427);
    }
    // The blood-loss test keeps the lethal change from being applied again on later ticks once the
    // threshold is reached.
    if (timer427 >= AmuletDeath && health->Bloodloss < Health::DeathThreshold) {
        health->ChangeHealth(AmuletLethal, GameText("game.vyr427.death"));
    }
}

void ItemsStatus::OpenDocument(const std::string& docName)
{
    ShowPicture(documents, docName, true);
    if (docName == "ticket") {
        ItemNeighbours::ShowText(Thought1);
    } else if (docName == "dh") {
        ItemNeighbours::ShowText(Thought2);
    }
    // The code objects depend on docName alone, so they are shown even when no picture in the list
    // matches.
    if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
        if (docName == "docAC") {
            SetShown(hub->burntnotecode, true);
        } else if (docName == "doc372") {
            SetShown(hub->doc372code, true);
        }
    }
}

void ItemsStatus::ShowPicture(const std::vector<std::string>& pictures, const std::string& name, bool packReplaces)
{
    GameObject* viewer = documentObject.Get();
    if (viewer == nullptr) {
        return;
    }
    for (const std::string& picture : pictures) {
        // The caller's name must come without ".jpg", because only the list's side is stripped.
        // The loop does not stop at a match, so the last of several is the one left showing.
        if (PictureName(picture) != name) {
            continue;
        }
        viewer->SetActive(true);
        auto* image = viewer->GetComponent<ui::Image>();
        auto* rect = viewer->GetComponent<ui::RectTransform>();
        if (image != nullptr) {
            ShowPackPicture(*image, picture, packReplaces ? std::string_view(picture) : std::string_view());
            // Resets the size to the picture's own before the division below, so reopening a
            // document does not shrink it further: 900 by 1200 becomes 600 by 800 each time.
            image->SetNativeSize();
        }
        if (rect != nullptr) {
            rect->sizeDelta /= DocumentScale;
        }
    }
}

void ItemsStatus::ShowScreen(const std::string& scrName)
{
    // An empty name leaves the viewer and both inputs alone and goes straight on to the save
    // button.
    if (!scrName.empty()) {
        SetShown(input, true);
        if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
            SetShown(hub->input, false);
        }
        ShowPicture(monitors, scrName, false);
    }
    Player = scenes().FindWithTag("Player");
    const GM* difficulty = scenes().FindObjectOfType<GM>();
    GameObject* button = saveButton.Get();
    if (difficulty == nullptr || !difficulty->normal || button == nullptr) {
        return;
    }
    // The argument true includes inactive children, since the button may still be hidden while its
    // caption is set.
    if (auto* caption = button->GetComponentInChildren<ui::Text>(true)) {
        caption->text = "Save";
        caption->color = Color{1.0F};
    }
    button->SetActive(true);
}

} // namespace facility
