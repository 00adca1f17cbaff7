#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/PointerEvents.hpp"
#include "game/gameflow/SaveableCellData.hpp"
#include "game/player/VYR294CupsType.hpp"

namespace facility {

class ItemStateUi;

namespace ui {
class Image;
}

// One slot of the inventory or of a clipboard view: shows its item's picture, uses the item when tapped, moves,
// clips, recharges or drops it when dragged, drinks a cup and writes its record for saved games.
class CellScript final : public Behaviour, public ui::PointerEvents {
    FACILITY_COMPONENT(CellScript)

    int cell = 0;
    std::string img; // the item's picture
    std::string name;
    int s = 0;
    int itInt = 0;
    bool used = false;
    int pickSound = 0;
    Handle<ItemStateUi> stateUI;
    VYR294CupsType cup; // no names: no drink
    bool cupUsed = false;
    Vector2 originalPos{0.0F};
    bool dragged = false;
    std::vector<std::string> clipboardItems;
    int battery = 0;
    Handle<CellScript> clipBoard;

    void VisitFields(FieldVisitor& fields) override;

    void UseItem();
    void RemoveItem();
    void DeleteItem();
    void UpdateState();
    void UseCup();
    void SetCup(const VYR294CupsType& c, bool isUsed);
    bool AddToClipboard(const std::string& itemName);
    [[nodiscard]] SaveableCellData GetSaveObject() const;
    void SetDefPos();
    // Takes the item, picture and state of another slot (a move or a filled clipboard view).
    void TakeItemOf(const CellScript& other);
    // Shows the slot's picture on an image: the built-in `img`, or while a content pack runs the pack's picture
    // named after the item's `img` where the pack has one.
    void ShowPicture(ui::Image& image) const;
    // The picture's image is switched on or off; a slot's picture shows only while its view is open.
    void SetPictureShown(bool shown);
    [[nodiscard]] bool PictureShown() const;
    // The drag end, with the slot's screen position where the drag let go.
    void EndDrag(const Vector2& screen);
    // This slot's item let go over another slot: clipped, a battery fitted, refused, or moved there.
    void DropOnto(CellScript& target);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void ApplyEffect();
    bool EquipStep();
    void MeterStart();
    void VeryFineFirstAid();
    void UseBattery(CellScript& device);
    void Drop();
    void CloseInventory();
    void EnterUseMode();
    [[nodiscard]] Vector2 ScreenPosition();
    [[nodiscard]] float SlotSpacing() const;
};

} // namespace facility
