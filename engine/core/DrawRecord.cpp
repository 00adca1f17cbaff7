/*
 * Turns one recorded draw into text, with the kind deciding which fields are read and whether they
 * print as double or float.
 */
#include "engine/core/DrawRecord.hpp"

#include <charconv>

namespace facility {

namespace {

// Shortest text that reads back exactly, independent of the locale.
template <typename T>
std::string Exact(T value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("?");
}

} // namespace

std::string DrawRecord::Describe() const
{
    switch (kind) {
    case DrawKind::Seed:
        return "InitState(" + Exact(a) + ")";
    case DrawKind::Raw:
        return "Next() -> " + Exact(result);
    case DrawKind::Int:
        return "Range(" + Exact(a) + ", " + Exact(b) + ") -> " + Exact(result);
    case DrawKind::Float:
        // Narrowing to float first gives the short float text: 0.1F held as a double would print
        // as 0.10000000149011612.
        return "Range(" + Exact(static_cast<float>(a)) + "f, " + Exact(static_cast<float>(b)) + "f) -> " +
               Exact(static_cast<float>(result)) + "f";
    }
    return "?";
}

} // namespace facility
