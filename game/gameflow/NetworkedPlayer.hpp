#pragma once

#include <optional>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Animation;
class GameObject;

// The networked side of a player body. When a body starts, each device sorts it: the joining client's own body
// goes beside the host's and closes that client's loading screen; the other player's copy is stripped down to its
// walking figure, retagged "RemotePlayer" so that searches and volumes for the player find the local body alone,
// and animated from its motion; every body controlled here sets up room culling, hides its own figure and takes
// the view settings.
class NetworkedPlayer final : public Behaviour {
    FACILITY_COMPONENT(NetworkedPlayer)

    static constexpr float RoomSetUpDelay = 1.0F;
    static constexpr float CameraFarClip = 22.5F;
    static constexpr float AnimationPeriod = 0.2F;
    static constexpr float WalkFactor = 1.75F;
    static constexpr float FadeSeconds = 0.5F;
    static constexpr float LookFactor = 2.5F;
    static constexpr float GogglesBrightness = 3.5F;
    static constexpr Vector3 JoinOffset{0.0F, 2.0F, 0.0F};

    Handle<Animation> classDAnim;
    Vector3 previousPosition{0.0F};

    // The figure shown for this body on the other player's screen.
    Handle<GameObject> otherBody;

    void VisitFields(FieldVisitor& fields) override;

    // The room culling's set-up for every active room volume of the scene.
    void updRooms();
    // Switches on the room the body stands in.
    void UpdatePlayerRoomData();
    // A joined player's respawn: the body stands 2 units above the host's body, as at the join, and its room is
    // switched on; the host's copy stays where it is. False when there is no host body to go to.
    bool ReturnToHost();
    // One animation sample of the other player's copy.
    void updateAnimations();

    // The playback speed of "walk" for a move from `previous` to `current` of a body facing `forward` with
    // `right` to its side; none when it stood still, which plays "idle".
    [[nodiscard]] static std::optional<float> WalkSpeed(const Vector3& previous, const Vector3& current,
                                                        const Vector3& right, const Vector3& forward);
    // The screen brightness for the gamma setting and the worn item code: goggles (4, 5, 6) brighten it.
    [[nodiscard]] static float Brightness(float gamma, int wornCode);

protected:
    void Start() override;

private:
    void JoinHost();
    bool StandAboveHost();
    void StripRemoteCopy();
    void SetUpControlledBody();
    void ApplyViewSettings();
};

} // namespace facility
