#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace facility {

class Preferences;
class Transform;

// The stored place and size of one touch button: B + "_x", "_y", "_scale_x" and "_scale_y", local to the
// button's parent. The layout page and the play screen share them by button name B.
std::string TouchKey(std::string_view buttonName, std::string_view part);
// Writes all four keys.
void StoreTouchLayout(Preferences& stored, std::string_view buttonName, const Vector2& position, const Vector2& scale);
// Writes the button's own place and size when the name has no stored layout yet, then places the button as
// stored (depth 0, depth scale 1).
void ApplyTouchLayout(Preferences& stored, std::string_view buttonName, Transform& button);

} // namespace facility
