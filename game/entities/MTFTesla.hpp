#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
class NTFAI_improved;

// The squad's hold before a tesla gate: a volume beside the gate that stops the members walking into it, holds
// them 10 s, then switches the gate off for 30 s so they pass, and powers it up again.
class MTFTesla final : public Behaviour {
    FACILITY_COMPONENT(MTFTesla)

    static constexpr int HoldSteps = 50;
    static constexpr double HoldStep = 0.2;
    static constexpr double GateOff = 30.0;

    Handle<GameObject> tesla;    // the gate object
    Handle<GameObject> killzone; // the gate's arc
    std::vector<Handle<NTFAI_improved>> ntf;
    int times = HoldSteps;
    bool runned = false;

    void VisitFields(FieldVisitor& fields) override;

    void wait();
    void teslaAct();

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void StopHeld(bool stop);
};

} // namespace facility
