#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
class NTFAI_improved;
class VYR173Mover;

// The VYR-173 entity (its object is tagged "vyr173"): whether it may move, whether the squad has boxed it, and
// the two ways others put it somewhere. How it senses, slides and kills comes with the entity.
class VYR173AI final : public Behaviour {
    FACILITY_COMPONENT(VYR173AI)

    bool canMove = true;
    bool captured = false;
    Handle<NTFAI_improved> ntf; // the squad member carrying the box
    float speed = 0.0F;         // 10 once started; the console writes it, no movement reads it
    Handle<GameObject> cont_box;
    Handle<VYR173Mover> agent;
    bool MOVE = false; // the blink window is open
    bool horrorPlayed = false;

    void VisitFields(FieldVisitor& fields) override;

    // Boxed by the squad: captured, held still, its box shown, its colliders off, 1 unit above the carrier.
    void ContBox(NTFAI_improved& carrier);
    // Places the entity, dropping it onto the floor when a downward ray of at most 6 units finds one farther
    // than 0.5 below; it may move afterwards when `canM` is set and it is not boxed.
    void Warp(float x, float y, float z, bool canM);
    // A blink of the player opens a 0.15 s window in which the entity may move even while it is looked at; the
    // first window to end stops the mover. Nothing happens while it may not move.
    void BlinkMoveVYR173();

protected:
    void Start() override;

private:
    Routine CloseBlinkWindow();
};

} // namespace facility
