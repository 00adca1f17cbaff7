#pragma once

// Stand-ins for the machinery and player parts the hub and the loading screen work with, until those parts
// exist: each records what was asked of it.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/interfaces/CodePanel.hpp"
#include "game/interfaces/FollowIcon.hpp"
#include "game/interfaces/ItemTaker.hpp"
#include "game/interfaces/TapButton.hpp"
#include "game/interfaces/TapDoor.hpp"
#include "game/interfaces/TapItem.hpp"

namespace facility::test {

// A component type declared in the class itself, as a test's stand-in may be.
#define FACILITY_STAND_IN(ClassName)                                                                                   \
public:                                                                                                                \
    static const ::facility::ComponentType& StaticType()                                                               \
    {                                                                                                                  \
        static const ::facility::ComponentType type = ::facility::ComponentType::Define<ClassName>(#ClassName);        \
        return type;                                                                                                   \
    }                                                                                                                  \
    [[nodiscard]] const ::facility::ComponentType& Type() const override { return StaticType(); }

// UseDoor appends to the list of uses but leaves open as it was, so a test that needs an opened
// door has to set the field itself.
struct StandInDoor final : Behaviour, TapDoor {
    // Takes no semicolon, as the macro ends with a function body. The type is a static local of
    // StaticType, so it is made once per class, on first use, under the class's own name.
    FACILITY_STAND_IN(StandInDoor)
    std::string code;
    int level = 0;
    bool open = false;
    bool elevator = false;
    float timer = 0.0F;
    int floor = 1;
    // One pair per UseDoor call, in call order: vyr first, then vyr173opens. An empty list means
    // the door was not used.
    std::vector<std::pair<bool, bool>> uses;

    [[nodiscard]] std::string DoorCode() const override { return code; }
    [[nodiscard]] int KeyLevel() const override { return level; }
    [[nodiscard]] bool IsOpened() const override { return open; }
    [[nodiscard]] bool hasElevator() const override { return elevator; }
    [[nodiscard]] float elevatorTimer() const override { return timer; }
    [[nodiscard]] int elevatorFloor() const override { return floor; }
    void UseDoor(bool vyr, bool vyr173opens) override { uses.emplace_back(vyr, vyr173opens); }
};

struct StandInButton final : Behaviour, TapButton {
    FACILITY_STAND_IN(StandInButton)
    Handle<StandInDoor> target;
    int floorNumber = 0;
    bool cardReader = false;

    // The door pointer converts to its TapDoor base, and a null pointer stays null, which is how a
    // button without a door answers.
    [[nodiscard]] TapDoor* TargetDoor() const override { return target.Get(); }
    [[nodiscard]] int FloorNumber() const override { return floorNumber; }
    [[nodiscard]] bool IsCardReader() const override { return cardReader; }
};

// Keeps the address of the door from the latest SetDoor call, and null means there was none. The
// panel doesn't own the door, so the pointer may be followed only while that door exists.
struct StandInCodePanel final : Behaviour, CodePanel {
    FACILITY_STAND_IN(StandInCodePanel)
    TapDoor* coded = nullptr;
    void SetDoor(TapDoor& door) override { coded = &door; }
};

// Usable and touchable by default, so a test has to change a field only for the refusing cases.
struct StandInItem final : Behaviour, TapItem {
    FACILITY_STAND_IN(StandInItem)
    bool inReach = true;
    bool ignoresPlayer = false;
    [[nodiscard]] bool usable() const override { return inReach; }
    [[nodiscard]] bool untouchable() const override { return ignoresPlayer; }
};

// Keeps names rather than pointers to the items, so the list can still be read after an item has
// been destroyed.
struct StandInInventory final : Behaviour, ItemTaker {
    FACILITY_STAND_IN(StandInInventory)
    std::vector<std::string> taken;
    void AddItem(GameObject& item) override { taken.push_back(item.name()); }
};

struct StandInIcon final : Behaviour, FollowIcon {
    FACILITY_STAND_IN(StandInIcon)
    Transform* following = nullptr;
    // A starting value that shows whether a caption was set: ShowPickUpObject overwrites it, even
    // with an empty text, while SetObjectToFollow leaves it alone.
    std::string caption = "unchanged";
    bool hidden = false;
    void ShowPickUpObject(Transform* toFollow, const std::string& text) override
    {
        following = toFollow;
        caption = text;
        hidden = toFollow == nullptr;
    }
    // Following null hides the icon and following an object shows it again, just as in
    // ShowPickUpObject. The caption stays from the earlier call.
    void SetObjectToFollow(Transform* toFollow) override
    {
        following = toFollow;
        hidden = toFollow == nullptr;
    }
};

} // namespace facility::test
