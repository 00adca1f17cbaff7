#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/WornEquipment.hpp"

namespace facility {

class AudioSource;
class Blink;
class CellScript;
class NAV;

// What the player wears and holds, on the HUD: applies the worn code (masks, suits, goggles, the 1499 mask, the
// VYR-178 spectacles) and the held code (radios, navigators), runs the VYR-427 amulet's timeline, and shows
// documents and monitor screens in the document viewer. Rooms, entities and machines read its flags.
class ItemsStatus final : public Behaviour, public WornEquipment {
    FACILITY_COMPONENT(ItemsStatus)

    static constexpr int Nothing = 0;
    static constexpr int Hazmat = 3;
    static constexpr int LastWornCode = 11;
    static constexpr int LastHeldCode = 7;

    static Handle<ItemsStatus> instance;

    int s1 = 0; // worn code
    int s2 = 0; // held code
    int cellS1 = 0;
    int cellS2 = 0;
    Handle<CellScript> cs1;
    Handle<CellScript> cs2;
    int old_s1 = 0;
    bool wearing714 = false;
    bool using427 = false;
    float timer427 = 0.0F;
    int wearingVest = 1; // 1 no armour, 2 vest, 3 fine vest
    Handle<GameObject> Player;

    // Scene data
    Handle<GameObject> radio;
    Handle<GameObject> radio_broken;
    Handle<GameObject> NAVObject;
    Handle<NAV> navigator;
    Handle<GameObject> overlay;
    std::string gasmask = "GasmaskOverlay";
    std::string nvg = "NightVisionOverlay";
    std::string vyr178 = "VYR178Overlay";
    Handle<GameObject> documentObject;
    std::vector<std::string> documents;
    std::vector<std::string> monitors;
    Handle<AudioSource> vyr427sourceEffect;
    Handle<AudioSource> vyr427sourceTransform;
    std::string decal427 = "decal427";
    Handle<GameObject> nvsuper;
    Handle<GameObject> input;
    Handle<GameObject> saveButton;
    Handle<GameObject> nvgbatObject;
    Handle<GameObject> blackNVG;
    Handle<Transform> monitor;

    void VisitFields(FieldVisitor& fields) override;

    void ChangeItem(int s, int item);
    void EquipItem();
    void EquipItem2();
    void LoadSave();
    void Start427();
    void Stop427();
    void VYR427Update();
    void OpenDocument(const std::string& docName);
    void ShowScreen(const std::string& scrName);
    // The goggles' battery tick: one unit of the worn slot every 2 s.
    void updateBattery();

    [[nodiscard]] int wornCode() const override { return s1; }
    [[nodiscard]] bool amuletInUse() const override { return using427; }
    [[nodiscard]] float amuletTime() const override { return timer427; }
    [[nodiscard]] int armour() const override { return wearingVest; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeEverythingOff();
    void PutOnGoggles(Blink* blink);
    void GogglesDead();
    // The overlay shows the picture, or while a content pack runs the pack's picture of that name (none: the
    // picture stays).
    void ShowOverlay(const std::string& picture, std::string_view packPicture);
    void PlaceVYR178Figures();
    void CloseInventory();
    // The viewer shows every picture of the list whose name (".jpg" taken off) is `name`; documents take a
    // content pack's picture of the same name.
    void ShowPicture(const std::vector<std::string>& pictures, const std::string& name, bool packReplaces);
    void AmuletTick();
    void TransformationTick();

    std::vector<Handle<GameObject>> figures178;
};

} // namespace facility
