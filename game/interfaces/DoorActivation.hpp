#pragma once

namespace facility {

// The distance activation of the generated doors (`Enable_Disable`, on the player body), found by type.
class DoorActivation {
public:
    virtual ~DoorActivation() = default;

    // The distance pass, due after every move of the player.
    virtual void Check() = 0;
    // Rebuilds its door list 2 s later.
    virtual void updateObjects() = 0;
};

} // namespace facility
