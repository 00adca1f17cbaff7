#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/ItemTaker.hpp"

namespace facility {

class AudioSource;
class CellScript;
class ItemScript;
class ItemStateUi;
class ItemsStatus;
class RoomTemplates;

// The player's carried items: the slots, opening and closing over the game, taking a tapped world item in (or
// letting a few ids act instead), use mode with Tab, the two clipboard views and the VYR-1162 exchange.
class Inventory final : public Behaviour, public ItemTaker {
    FACILITY_COMPONENT(Inventory)

    static Handle<Inventory> instance;

    std::vector<Handle<CellScript>> ics;
    std::vector<Handle<CellScript>> clipboardICS;
    Handle<GameObject> fineClipBoardICS;
    Handle<GameObject> useit;
    Handle<GameObject> Player;
    Handle<ItemsStatus> itemStatus;
    bool show = false;
    bool useitem = false;
    std::vector<Handle<GameObject>> input;
    Handle<ItemStateUi> stateUI;
    std::vector<TemplateRef> vyr1162spawn;
    Handle<RoomTemplates> rt;

    void VisitFields(FieldVisitor& fields) override;

    void AddItem(GameObject& item) override;
    void AddItem(ItemScript& itm);
    void UseItem();
    void ChangeState();
    void openClipBoard(CellScript& clipboard);
    void openFineClipBoard(CellScript& clipboard);
    void VYR1162(Transform& toSpawn);
    // Every slot of the inventory and of both clipboard views.
    [[nodiscard]] std::vector<CellScript*> AllSlots() const;
    [[nodiscard]] std::vector<CellScript*> FineClipboardSlots() const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ActInstead(ItemScript& itm);
    [[nodiscard]] bool Refused(const std::string& id) const;
    void TakeIntoSlot(ItemScript& itm, CellScript& slot);
    void PickUpCues(const std::string& id);
    void TargetNextItem(const ItemScript* handled);
    void TabInUseMode();
    void OpenClipboardView(CellScript& clipboard, const std::vector<CellScript*>& view);
    void FindPlayer();

    // The sources the last opening paused, so that closing resumes only those.
    std::vector<Handle<AudioSource>> pausedSources;
    bool timeStopped = false;
};

} // namespace facility
