/*
 * Keeps a touch button's place and size in the stored preferences as four floats under keys made
 * from its name, and puts them back on the button's transform.
 */
#include "game/content/TouchLayout.hpp"

#include "engine/core/Preferences.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

// The parts are joined with nothing between: "Jump" and "_x" give "Jump_x".
std::string TouchKey(std::string_view buttonName, std::string_view part)
{
    return std::string(buttonName) + std::string(part);
}

void StoreTouchLayout(Preferences& stored, std::string_view buttonName, const Vector2& position, const Vector2& scale)
{
    stored.SetFloat(TouchKey(buttonName, "_x"), position.x);
    stored.SetFloat(TouchKey(buttonName, "_y"), position.y);
    stored.SetFloat(TouchKey(buttonName, "_scale_x"), scale.x);
    stored.SetFloat(TouchKey(buttonName, "_scale_y"), scale.y);
}

void ApplyTouchLayout(Preferences& stored, std::string_view buttonName, Transform& button)
{
    // The "_x" key alone stands for the whole layout, so the four must be written together, as
    // StoreTouchLayout does. The first call thus saves the button's current place, and the reads
    // below find all four keys.
    if (!stored.HasKey(TouchKey(buttonName, "_x"))) {
        const Vector3 position = button.localPosition();
        const Vector3 scale = button.localScale();
        StoreTouchLayout(stored, buttonName, {position.x, position.y}, {scale.x, scale.y});
    }
    button.SetLocalPosition(
        {stored.GetFloat(TouchKey(buttonName, "_x")), stored.GetFloat(TouchKey(buttonName, "_y")), 0.0F});
    button.SetLocalScale(
        {stored.GetFloat(TouchKey(buttonName, "_scale_x")), stored.GetFloat(TouchKey(buttonName, "_scale_y")), 1.0F});
}

} // namespace facility
