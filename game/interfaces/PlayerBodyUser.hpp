#pragma once

namespace facility {

class GameObject;

// A part of the level that needs the new player body: levers, door buttons, the refining machine's key and
// knob, the VYR-106 room button, the inventory, the sprint meter and the entities that follow the player.
class PlayerBodyUser {
public:
    virtual ~PlayerBodyUser() = default;

    virtual void TakePlayerBody(GameObject* body) = 0;
    // Door buttons also keep the VYR-173 entity (the first object tagged "vyr173").
    virtual void TakeVyr173(GameObject* /*vyr173*/) {}
};

} // namespace facility
