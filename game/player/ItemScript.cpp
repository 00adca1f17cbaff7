/*
 * Turns an item lying in the world into a pick-up target. Start links the stored battery level and
 * adds the trigger volume; the player entering it writes this item to the hub's pickuphand and
 * moves the shared hint here. Leaving or being disabled clears both, but only while this item is
 * still the target, because the hub holds one target for all items. Spawn creates an item from its
 * template and CheckGround sets it on the floor.
 */
#include "game/player/ItemScript.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/FollowIcon.hpp"

namespace facility {

namespace {

// A battery text that is not a whole number from 0 to 100 reads as nothing.
std::optional<int> ParseBattery(const std::string& text)
{
    // from_chars accepts no leading space or plus sign and reports overflow as an error. "87"
    // gives 87, "87%" stops before the end and gives nothing, and so do "" and "101".
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 0 || value > 100) {
        return std::nullopt;
    }
    return value;
}

} // namespace

const ComponentType& ItemScript::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<ItemScript>("ItemScript").Method("CheckGround", &ItemScript::CheckGround);
    return type;
}

void ItemScript::VisitFields(FieldVisitor& fields)
{
    fields.Field("prefab", prefab);
    fields.Field("itemText", itemText);
    fields.Field("s", s);
    fields.Field("ItemInt", ItemInt);
    fields.Field("img", img);
    fields.Field("spr", spr);
    fields.Field("usedis", usedis);
    fields.Field("canuse", canuse);
    fields.Field("cantTouch", cantTouch);
    fields.Field("pickSound", pickSound);
    fields.Field("itemState", itemState);
    fields.Field("ignoreTrigger", ignoreTrigger);
    fields.Field("room", room);
    fields.Field("pickupsymbol", pickupsymbol);
}

bool ItemScript::KeepsBattery(const std::string& id)
{
    static constexpr std::string_view Devices[] = {"radio",         "fineradio", "veryfineradio", "nav",
                                                   "nav300",        "nav310",    "navultimate",   "nvgoggles",
                                                   "finenvgoggles", "supernv"};
    // The match is exact and case-sensitive, so an id spelled "Radio" would not count as a device.
    return std::find(std::begin(Devices), std::end(Devices), id) != std::end(Devices);
}

std::string ItemScript::Caption(const std::string& id) { return GameText("game.items." + id); }

void ItemScript::Start()
{
    SyncBattery();
    if (!ignoreTrigger) {
        BoxCollider& volume = gameObject().AddComponent<BoxCollider>();
        volume.SetIsTrigger(true);
        // Dividing by the world scale keeps the volume the same size in the world: at scale 0.5
        // the local size is 7.5, which scales back to 3.75.
        const Vector3 scale = transform().lossyScale();
        volume.SetSize(Vector3(VolumeSize / scale.x, VolumeSize / scale.y, VolumeSize / scale.z));
    }
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        scenes().Destroy(*body);
    }
    room = RoomTemplates::instance;
    pickupsymbol = scenes().FindWithTag("pickupsymbol");
}

void ItemScript::SyncBattery()
{
    // The level flows in one of two directions. With itemState 100 and an empty RoomID, "100" is
    // written out; with RoomID "37", itemState becomes 37. Items without a LevelObject, or whose
    // id keeps no battery, are left alone.
    LevelObject* level = GetComponent<LevelObject>();
    if (level == nullptr || !KeepsBattery(prefab)) {
        return;
    }
    if (level->RoomID.empty()) {
        level->RoomID = std::to_string(itemState);
        return;
    }
    // A text that does not parse keeps the template's level.
    if (const std::optional<int> stored = ParseBattery(level->RoomID)) {
        itemState = *stored;
    }
}

// Falls back to the singleton when the handle taken in Start is empty or its hub is gone.
RoomTemplates* ItemScript::Hub() const { return room.Get() != nullptr ? room.Get() : RoomTemplates::instance.Get(); }

bool ItemScript::IsHubTarget() const
{
    const RoomTemplates* hub = Hub();
    return hub != nullptr && hub->pickuphand.Get() == &gameObject();
}

void ItemScript::PointHint(bool atThis)
{
    // The symbol is searched for again because it may not have existed when Start ran.
    if (pickupsymbol.Get() == nullptr) {
        pickupsymbol = scenes().FindWithTag("pickupsymbol");
    }
    const GameObject* symbol = pickupsymbol.Get();
    FollowIcon* hint = symbol != nullptr ? symbol->GetComponent<FollowIcon>() : nullptr;
    if (hint == nullptr) {
        return;
    }
    if (atThis) {
        hint->ShowPickUpObject(&transform(), Caption(prefab));
    } else {
        hint->ShowPickUpObject(nullptr, "");
    }
}

void ItemScript::OnTriggerEnter(Collider& other)
{
    // The last item entered wins: walking into A and then B leaves B as the target. A live
    // cantTouch object keeps this item from becoming one.
    if (!other.CompareTag("Player") || cantTouch.Get() != nullptr) {
        return;
    }
    canuse = true;
    PointHint(true);
    if (RoomTemplates* hub = Hub()) {
        hub->pickuphand = gameObject();
    }
}

void ItemScript::OnTriggerExit(Collider& other)
{
    // If another item has taken over the target, leaving this one must not clear that item's hint
    // or pickuphand.
    if (!other.CompareTag("Player") || !IsHubTarget()) {
        return;
    }
    canuse = false;
    PointHint(false);
    // IsHubTarget has already shown that the hub exists, so it needs no null check here.
    Hub()->pickuphand = nullptr;
}

void ItemScript::OnDisable()
{
    // An item can be disabled while the player still stands in its volume. Without this release
    // the hub would go on pointing at it.
    if (!IsHubTarget()) {
        return;
    }
    PointHint(false);
    if (RoomTemplates* hub = Hub()) {
        hub->pickuphand = nullptr;
    }
}

GameObject* ItemScript::Spawn(SceneManager& scenes, const std::string& id, const Vector3& at)
{
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* original = registry != nullptr ? registry->GetObject(id) : nullptr;
    if (original == nullptr) {
        Log::Error("Cant Find: " + id);
        return nullptr;
    }
    GameObject& item = scenes.Instantiate(*original, at, Quaternion(1.0F, 0.0F, 0.0F, 0.0F));
    if (ItemScript* world = item.GetComponent<ItemScript>()) {
        world->CheckGround();
    }
    return &item;
}

void ItemScript::CheckGround()
{
    const Physics* physics = scenes().services().Find<Physics>();
    if (physics == nullptr) {
        return;
    }
    // The ray follows the item's own down axis, so a turned item moves along its tilt. With a
    // floor 1.5 units below, the item moves 1.5; with no hit within GroundReach it stays where it
    // is.
    const Vector3 down = -transform().up();
    if (const auto hit = physics->Raycast(transform().position(), down, GroundReach)) {
        transform().SetPosition(transform().position() + down * hit->distance);
    }
}

} // namespace facility
