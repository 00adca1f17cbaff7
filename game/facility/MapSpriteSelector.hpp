#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/gameflow/RoomPrefab.hpp"

namespace facility {

class GameObject;
class RoomTemplates;

// The cell component of the random-walk layout: when it starts it turns the cell's four door sides into a room
// kind and an angle, takes a room of that kind and of its zone from the hub's lists, and places it on the
// cell. Dead ends may instead receive the start room or one of the checkpoint rooms, each placed once.
class MapSpriteSelector final : public Behaviour {
    FACILITY_COMPONENT(MapSpriteSelector)

    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    Handle<RoomTemplates> temp;
    int zone = 0;
    bool needspawn = false; // this cell may receive the start room
    int checkZone = 0;      // the checkpoint slots this cell may take: 0, 1 or 2
    int type = 0;
    Handle<GameObject> room_get;

    // Room kinds: they select the hub's lists only.
    static constexpr int DeadEnd = 1;
    static constexpr int Straight = 2;
    static constexpr int ThreeWay = 3;
    static constexpr int FourWay = 4;
    static constexpr int Corner = 5;

    struct KindAndAngle {
        int kind = DeadEnd;
        float angle = 0.0F;
    };

    void VisitFields(FieldVisitor& fields) override;

    // The kind and the first Euler angle of the room for the cell's door sides.
    [[nodiscard]] KindAndAngle Pick() const;
    // Decides the kind and orientation and places the room.
    void PickSprite();
    // A room template of the kind from the zone's list; null when the list offers none.
    [[nodiscard]] GameObject* GetRoom(int kind);

protected:
    void Start() override;

private:
    // The template for a dead end: the start room, a checkpoint room or a list's dead end, by the first rule
    // that applies; `switchOn` is set for the start and checkpoint rooms.
    [[nodiscard]] GameObject* DeadEndRoom(RoomTemplates& hub, bool& switchOn);
    [[nodiscard]] GameObject* TakeCheckpoint(RoomTemplates& hub, std::size_t slot) const;
    [[nodiscard]] GameObject* TemplateNamed(const TemplateRef& room) const;
};

} // namespace facility
