#pragma once

namespace facility {

class TapDoor;

// A door button, card reader, hand scanner or elevator button as the hub's tap sees it (`testhand`).
class TapButton {
public:
    virtual ~TapButton() = default;

    // `door`: the door it works, none when the button is unpowered.
    [[nodiscard]] virtual TapDoor* TargetDoor() const = 0;
    // `elevFloor`: the floor of an elevator button, 0 for none.
    [[nodiscard]] virtual int FloorNumber() const = 0;
    // `key`: a card reader.
    [[nodiscard]] virtual bool IsCardReader() const = 0;
};

} // namespace facility
