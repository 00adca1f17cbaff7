/*
 * Applies visual changes to a player's camera or to a picture object, finding the component on
 * each call and doing nothing if it is absent. The camera is searched for below the given object,
 * while pictures must sit on the object itself.
 */
#include "game/player/PlayerScreen.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/PackPicture.hpp"

namespace facility::PlayerScreen {

void SetFieldOfView(const GameObject& player, float fieldOfView)
{
    if (Camera* camera = player.GetComponentInChildren<Camera>(true)) {
        camera->fieldOfView = fieldOfView;
    }
}

void SetFarClipPlane(const GameObject& player, float farClip)
{
    if (Camera* camera = player.GetComponentInChildren<Camera>(true)) {
        camera->farClipPlane = farClip;
    }
}

void SetImageColour(const GameObject& image, const Color& colour)
{
    if (ui::Image* picture = image.GetComponent<ui::Image>()) {
        picture->color = colour;
    }
}

void SetSprite(const GameObject& object, const std::string& sprite)
{
    // The two checks are independent: an object with both a UI image and a sprite renderer gets
    // the picture on both.
    if (ui::Image* picture = object.GetComponent<ui::Image>()) {
        ShowPackPicture(*picture, sprite, sprite);
    }
    if (SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>()) {
        ShowPackPicture(*renderer, sprite, sprite);
    }
}

} // namespace facility::PlayerScreen
