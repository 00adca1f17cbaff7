/*
 * Holds callbacks, not values, in one table for whole names and one for prefixes, and answers a
 * read by running the callback it finds. Describe turns the result into message text, with Number
 * choosing the digits.
 */
#include "engine/scene/NamedValues.hpp"

#include <charconv>
#include <cmath>
#include <iterator>

namespace facility {

namespace {

// The shortest text that reads back as the same number, so a message never hides the digits that differ. A
// value that came from a float is written as that float, without the digits its widening added.
std::string Number(double value)
{
    char text[64];
    const auto narrowed = static_cast<float>(value);
    // Every float fits in a double exactly, so one that came from a float survives the way there
    // and back: 0.1F is written as 0.1, not 0.10000000149011612.
    const bool fromFloat = std::isfinite(value) && static_cast<double>(narrowed) == value;
    const auto written = fromFloat ? std::to_chars(std::begin(text), std::end(text), narrowed)
                                   : std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, written.ptr);
}

} // namespace

void NamedValues::Add(std::string name, Reader reader) { readers[std::move(name)] = std::move(reader); }

void NamedValues::AddFamily(std::string prefix, FamilyReader reader)
{
    families[std::move(prefix)] = std::move(reader);
}

std::optional<NamedValues::Value> NamedValues::Read(std::string_view name) const
{
    if (const auto exact = readers.find(name); exact != readers.end()) {
        return exact->second();
    }
    std::size_t prefixLength = 0;
    const FamilyReader* family = FamilyOf(name, prefixLength);
    if (family == nullptr) {
        return std::nullopt;
    }
    return (*family)(name.substr(prefixLength));
}

bool NamedValues::Has(std::string_view name) const
{
    std::size_t prefixLength = 0;
    return readers.contains(name) || FamilyOf(name, prefixLength) != nullptr;
}

const NamedValues::FamilyReader* NamedValues::FamilyOf(std::string_view name, std::size_t& prefixLength) const
{
    const FamilyReader* best = nullptr;
    prefixLength = 0;
    for (const auto& [prefix, reader] : families) {
        // The name must be longer than the prefix, so "hub." alone finds no family and a reader is
        // never given an empty rest. With the families "hub." and "hub.door.", the name
        // "hub.door.open" goes to the second with the rest "open". An empty prefix is never
        // chosen.
        if (name.size() > prefix.size() && name.starts_with(prefix) && prefix.size() > prefixLength) {
            best = &reader;
            prefixLength = prefix.size();
        }
    }
    return best;
}

std::string NamedValues::Describe(const Value& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    if (const double* number = std::get_if<double>(&value)) {
        return Number(*number);
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return "\"" + *text + "\"";
    }
    const Vector3& point = std::get<Vector3>(value);
    return "(" + Number(point.x) + ", " + Number(point.y) + ", " + Number(point.z) + ")";
}

} // namespace facility
