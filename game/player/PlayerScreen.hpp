#pragma once

#include <string>

#include "engine/core/Color.hpp"

namespace facility {

class GameObject;

// What the player's components change on the screen: the camera below the player, the HUD's covers and pips,
// and the pictures of blood drops.
namespace PlayerScreen {

// The field of view of the camera below the player (`Camera.fieldOfView`).
void SetFieldOfView(const GameObject& player, float fieldOfView);

// The far clip plane of the camera below the player (`Camera.farClipPlane`).
void SetFarClipPlane(const GameObject& player, float farClip);

// A full-screen cover or HUD picture: its colour, and the picture it shows (while a content pack runs, the
// pack's picture of that name where it has one).
void SetImageColour(const GameObject& image, const Color& colour);
void SetSprite(const GameObject& object, const std::string& sprite);

} // namespace PlayerScreen

} // namespace facility
