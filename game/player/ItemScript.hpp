#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/interfaces/SpawnedItem.hpp"
#include "game/interfaces/TapItem.hpp"

namespace facility {

class RoomTemplates;
class SceneManager;

// An item lying in the world: the player walking into its 3.75-unit volume makes it the target of the next tap
// and puts the pick-up hint on it. Devices keep their battery and clipboards their entries in the item's
// `LevelObject.RoomID`.
class ItemScript final : public Behaviour, public TapItem, public SpawnedItem {
    FACILITY_COMPONENT(ItemScript)

    static constexpr float VolumeSize = 3.75F;
    static constexpr float GroundReach = 4.0F;

    std::string prefab;
    std::string itemText;
    int s = 0;
    int ItemInt = 0;
    std::string img;
    std::string spr;
    float usedis = 2.0F;
    bool canuse = false;
    Handle<GameObject> cantTouch;
    int pickSound = 0;
    int itemState = 0;
    bool ignoreTrigger = false;
    Handle<RoomTemplates> room;
    Handle<GameObject> pickupsymbol;

    void VisitFields(FieldVisitor& fields) override;

    void CheckGround() override;
    // Creates the world item of the id at the point, unturned, and drops it onto the floor below; logs
    // "Cant Find: " + id and creates nothing when the registry has no such template. The drops, the console and
    // the room events create items this way.
    static GameObject* Spawn(SceneManager& scenes, const std::string& id, const Vector3& at);
    // The hint follows this item with its caption, or nothing.
    void PointHint(bool atThis);
    // The caption of an id: the localised "game.items." + id.
    [[nodiscard]] static std::string Caption(const std::string& id);
    // The ids whose battery lives in `LevelObject.RoomID`.
    [[nodiscard]] static bool KeepsBattery(const std::string& id);

    [[nodiscard]] bool usable() const override { return canuse; }
    [[nodiscard]] bool untouchable() const override { return cantTouch.Get() != nullptr; }
    [[nodiscard]] std::string itemCaption() const override { return itemText; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SyncBattery();
    [[nodiscard]] RoomTemplates* Hub() const;
    [[nodiscard]] bool IsHubTarget() const;
};

} // namespace facility
