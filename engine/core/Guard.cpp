/*
 * Joins the three texts into one string, reserving 3 extra bytes for ".", ":" and the space, and
 * logs it as an error.
 */
#include "engine/core/Guard.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace facility {

void LogContainedError(std::string_view typeName, std::string_view method, std::string_view what)
{
    std::string line;
    line.reserve(typeName.size() + method.size() + what.size() + 3);
    line.append(typeName).append(".").append(method).append(": ").append(what);
    Log::Error(line);
}

} // namespace facility
