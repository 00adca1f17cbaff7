#pragma once

namespace facility {

class GameObject;

// The local player's body (the template "FPSController") as the game start drives it. The player subsystem
// implements it on the body's root object.
class PlayerBody {
public:
    virtual ~PlayerBody() = default;

    // The local player's body (the object of `Health.instance`), not a remote player's copy.
    [[nodiscard]] virtual bool isLocalPlayer() const = 0;
    // The movement controller (`FirstPersonController`).
    virtual void SetMovementEnabled(bool on) = 0;
    // The character controller.
    virtual void SetCharacterControllerEnabled(bool on) = 0;
    // The opening sequence: main camera far clip 150, the wake-up animation of `intro`'s `WakeUp` on the
    // camera motion (`AnimTest`), the player's fog off and its camera's far clip 120.
    virtual void BeginOpeningSequence(GameObject& intro) = 0;
    // Straight into play: door distance activation (`Enable_Disable`) on and updated, a 0.2 s black screen
    // (`Blink.EnableBlackScreenForTime`).
    virtual void BeginDirectPlay() = 0;
};

} // namespace facility
