#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class CellScript;
class ItemScript;

// The item-use meter: 20 steps fill on the HUD while the player, held still, treats a wound or puts armour on or
// off; when it is full the item's effect happens. Hiding the meter cancels it.
class ItemStateUi final : public Behaviour {
    FACILITY_COMPONENT(ItemStateUi)

    static constexpr int Steps = 20;
    static constexpr float StepSeconds = 0.4F;

    std::vector<Handle<GameObject>> metters;
    int m = 0;
    Handle<CellScript> CS;
    Handle<ItemScript> IS;

    void VisitFields(FieldVisitor& fields) override;

    void StartItem(CellScript& cs, float time = StepSeconds);
    void StartItem(const std::string& cs, float time = StepSeconds);
    void StartItem(ItemScript& items, float time = StepSeconds);
    // Has no effect on a running meter: hiding the meter's object cancels it.
    void StopItem() {}

protected:
    void Start() override;

private:
    void Begin(const std::string& item, float time);
    Routine Run(std::string item, float time);
    void Complete(const std::string& item);
    void FineFirstAid();
    void FirstAid();
    void FirstAid2();
    void Vest(int worn);
    void HazmatSuit();
    void WornCode(int code);
    void ConsumeSlot();
    void SetPlayerHeld(bool held);
};

} // namespace facility
