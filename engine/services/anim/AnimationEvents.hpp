#pragma once

#include <string>
#include <vector>

namespace facility {

class GameObject;

// Calls each method, in order, on every behaviour of `object` whose type registered a method of that name; each
// call runs inside the callback guard. A method no behaviour has is logged as a warning.
void DispatchAnimationEvents(GameObject& object, const std::vector<std::string>& methods);

} // namespace facility
