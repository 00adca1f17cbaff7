/*
 * Answers each draw from the front of a queue. Take checks that a result is there and has the
 * right kind before removing it; the Range methods then check its value, so a result outside the
 * range is already used up when they throw.
 */
#include "engine/core/ScriptedDrawSource.hpp"

#include <algorithm>
#include <charconv>
#include <type_traits>

namespace facility {

namespace {

template <typename T>
std::string Text(T value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) {
        return "?";
    }
    // The suffix keeps float requests apart from int ones in messages: 1.0F prints as 1f, not 1.
    return std::string(text, end) + (std::is_same_v<T, float> ? "f" : "");
}

std::string RangeText(auto a, auto b) { return "Range(" + Text(a) + ", " + Text(b) + ")"; }

} // namespace

template <typename T>
T ScriptedDrawSource::Take(const std::string& request)
{
    // Draws are numbered from 1, and this one is not counted yet; the Range methods use taken as
    // it is because Take has counted it by then.
    const std::string where = "scripted draw " + Text(taken + 1) + " for " + request;
    if (queue.empty()) {
        throw ScriptedDrawError(where + ": the script has run out");
    }
    if (!std::holds_alternative<T>(queue.front())) {
        throw ScriptedDrawError(where + ": the script holds a result of another kind");
    }
    const T result = std::get<T>(queue.front());
    queue.pop_front();
    ++taken;
    return result;
}

std::uint32_t ScriptedDrawSource::Next() { return Take<std::uint32_t>("Next()"); }

int ScriptedDrawSource::Range(int a, int b)
{
    const std::string request = RangeText(a, b);
    const int result = Take<int>(request);
    // Range(0, 3) accepts 0, 1 and 2; the empty Range(5, 5) accepts only 5.
    const bool inRange = b <= a ? result == a : result >= a && result < b;
    if (!inRange) {
        throw ScriptedDrawError("scripted draw " + Text(taken) + " for " + request + ": " + Text(result) +
                                " is outside the range");
    }
    return result;
}

float ScriptedDrawSource::Range(float a, float b)
{
    const std::string request = RangeText(a, b);
    const float result = Take<float>(request);
    // The bounds may come in either order, and the negated test also refuses a NaN result.
    if (!(result >= std::min(a, b) && result <= std::max(a, b))) {
        throw ScriptedDrawError("scripted draw " + Text(taken) + " for " + request + ": " + Text(result) +
                                " is outside the range");
    }
    return result;
}

} // namespace facility
