#pragma once

#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

class Component;

// Calls a method registered with the component's type (ComponentType::Method) by the name that a data file or a
// script gives. An unknown name is an error status, logged the first time that type misses that name; an exception
// escaping the method is logged as any callback's is and reported as an error.
Status CallByName(Component& component, std::string_view method);

} // namespace facility
