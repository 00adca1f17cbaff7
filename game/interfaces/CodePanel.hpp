#pragma once

namespace facility {

class TapDoor;

// The code panel (`KeyPadHUD`): the hub gives it the door to code and then shows its object.
class CodePanel {
public:
    virtual ~CodePanel() = default;

    virtual void SetDoor(TapDoor& door) = 0;
};

} // namespace facility
