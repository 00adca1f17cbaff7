/*
 * Keeps a HUD element over a world object by projecting the object's position to the screen every
 * frame. Callers set the followed transform, with a caption for the pick-up hint, and `LateUpdate`
 * then settles visibility and place. The `pickUpIcon` flag takes the picture from a child, and the
 * `text` flag leaves pictures alone altogether.
 */
#include "game/player/ttt.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/interfaces/LocalPlayer.hpp"

namespace facility {

namespace {

// The hint's picture: its first child image for the pick-up hint, else its own.
ui::Image* ChildPicture(const GameObject& hint)
{
    // Only direct children are searched, and the first one with an image wins.
    for (Transform* child : hint.transform().children()) {
        if (auto* image = child->gameObject().GetComponent<ui::Image>()) {
            return image;
        }
    }
    return nullptr;
}

// The camera the player sees through: the local player's, else the scene's main camera.
const Camera* ViewCamera(const SceneManager& scenes)
{
    if (const GameObject* player = FindLocalPlayer(scenes)) {
        // A local player without a camera also falls back to the main one.
        if (const Camera* own = player->GetComponentInChildren<Camera>()) {
            return own;
        }
    }
    return Camera::main(scenes);
}

} // namespace

const ComponentType& ttt::StaticType()
{
    static const ComponentType type = ComponentType::Define<ttt>("ttt");
    return type;
}

void ttt::VisitFields(FieldVisitor& fields)
{
    fields.Field("canvasRectT", canvasRectT);
    fields.Field("Hand", Hand);
    fields.Field("objectToFollow", objectToFollow);
    fields.Field("pickUpIcon", pickUpIcon);
    fields.Field("text", text);
}

void ttt::Start()
{
    LoadFiles* content = LoadFiles::instance.Get();
    // Original content keeps the picture already there, and a text label has none to replace.
    if (content == nullptr || content->original || text) {
        return;
    }
    ui::Image* picture = pickUpIcon ? ChildPicture(gameObject()) : GetComponent<ui::Image>();
    if (picture != nullptr) {
        content->GetSprite(pickUpIcon ? "handsymbol2.png" : "handsymbol.png", *picture);
    }
}

void ttt::ShowPickUpObject(Transform* toFollow, const std::string& caption)
{
    objectToFollow = toFollow;
    SetCaption(caption);
}

void ttt::SetObjectToFollow(Transform* toFollow) { objectToFollow = toFollow; }

void ttt::SetCaption(const std::string& caption)
{
    if (auto* label = gameObject().GetComponentInChildren<ui::Text>(true)) {
        label->text = caption;
    }
}

void ttt::ShowPicture(bool shown)
{
    // Must pick the same image as `Start`, or the sprite replaced there and the one shown here
    // would differ.
    ui::Image* picture = pickUpIcon ? ChildPicture(gameObject()) : GetComponent<ui::Image>();
    if (picture != nullptr) {
        picture->SetEnabled(shown);
    }
}

void ttt::LateUpdate()
{
    const Transform* followed = objectToFollow.Get();
    // With nothing to follow, the picture is hidden and a pick-up hint also loses its caption, so
    // no old name stays on screen.
    if (!text) {
        ShowPicture(followed != nullptr);
        if (pickUpIcon && followed == nullptr) {
            SetCaption("");
        }
    }
    // `Hand`, when set, is moved in place of this object, though the picture is still looked up
    // from this object.
    GameObject* moved = Hand.Get() != nullptr ? Hand.Get() : &gameObject();
    auto* rect = moved->GetComponent<ui::RectTransform>();
    if (followed == nullptr || rect == nullptr) {
        return;
    }
    const Camera* camera = ViewCamera(scenes());
    if (camera == nullptr) {
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(followed->position());
    // A depth of 0 or less means the point is not in front of the camera, yet its x and y could
    // still fall on the screen. The element is then parked at -999, -999 rather than disabled.
    if (screen.z > 0.0F) {
        rect->SetScreenPosition(Vector2(screen.x, screen.y));
    } else {
        rect->SetAnchoredPosition(Vector2(OffScreen, OffScreen));
    }
}

} // namespace facility
