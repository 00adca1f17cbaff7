#pragma once

#include <string>

namespace facility {

class Transform;

// A HUD icon that follows a world object (`ttt`, on the objects tagged "handsymbol" and "pickupsymbol").
class FollowIcon {
public:
    virtual ~FollowIcon() = default;

    // Null hides the icon.
    virtual void ShowPickUpObject(Transform* toFollow, const std::string& caption) = 0;
    virtual void SetObjectToFollow(Transform* toFollow) = 0;
};

} // namespace facility
