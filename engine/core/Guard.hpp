#pragma once

#include <exception>
#include <string_view>

namespace facility {

// Logs a contained failure as the error line "<Type>.<Method>: <what>".
void LogContainedError(std::string_view typeName, std::string_view method, std::string_view what);

// Runs one game entry point. An exception escaping it is logged and swallowed, so the next callback runs and the
// game goes on. Returns false when the call threw.
template <typename Call>
bool CallGuarded(std::string_view typeName, std::string_view method, Call&& call) noexcept
{
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        LogContainedError(typeName, method, error.what());
    } catch (...) {
        LogContainedError(typeName, method, "unknown exception");
    }
    return false;
}

} // namespace facility
