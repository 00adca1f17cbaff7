#pragma once

namespace facility {

class TapDoor;

// A door button, card reader, hand scanner or elevator button as the hub's tap sees it (`testhand`).
class TapButton {
public:
    virtual ~TapButton() = default;

    // The door it works, none when the button is unpowered.
    [[nodiscard]] virtual TapDoor* door() const = 0;
    // The floor of an elevator button, 0 for none.
    [[nodiscard]] virtual int elevFloor() const = 0;
    // A card reader (`key`).
    [[nodiscard]] virtual bool key() const = 0;
};

} // namespace facility
