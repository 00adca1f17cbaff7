/*
 * Walks an argument list with one cursor: Next() moves to an option, and a successful Value()
 * moves once more, so the following Next() lands past the value.
 */
#include "engine/app/CommandLineArgs.hpp"

namespace facility {

bool CommandLineArgs::Next()
{
    // The first call leaves the cursor at 0.
    if (started) {
        ++at;
    }
    started = true;
    return at < args.size();
}

Result<std::string> CommandLineArgs::Value()
{
    if (at + 1 >= args.size()) {
        return Result<std::string>::Error(std::string(option()) + " needs a value");
    }
    const std::string_view value = args[at + 1];
    if (value.empty()) {
        return Result<std::string>::Error(std::string(option()) + " needs a value, not an empty one");
    }
    ++at;
    return std::string(value);
}

Status CommandLineArgs::ValueInto(std::string& out)
{
    auto value = Value();
    if (!value.ok()) {
        return value.status();
    }
    out = std::move(value).value();
    return Status::Ok();
}

} // namespace facility
