#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/FollowIcon.hpp"

namespace facility {

// A hint on the HUD that follows a world object: the pick-up hint (its child picture and caption), the door
// button's hand, or a name label.
class ttt final : public Behaviour, public FollowIcon {
    FACILITY_COMPONENT(ttt)

    static constexpr float OffScreen = -999.0F;

    Handle<GameObject> canvasRectT;
    Handle<GameObject> Hand;
    Handle<Transform> objectToFollow;
    bool pickUpIcon = false;
    bool text = false;

    void VisitFields(FieldVisitor& fields) override;

    void ShowPickUpObject(Transform* toFollow, const std::string& caption) override;
    void SetObjectToFollow(Transform* toFollow) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ShowPicture(bool shown);
    void SetCaption(const std::string& caption);
};

} // namespace facility
