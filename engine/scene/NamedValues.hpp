#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.hpp"

namespace facility {

// Values of the running game that scripted runs and the console read by name ("player.position",
// "hub.roomName"). Game parts add a reader for what they can tell; the registry is offered to components
// through the scene's services.
class NamedValues {
public:
    using Value = std::variant<bool, double, std::string, Vector3>;
    // Nothing when the value does not exist at the moment (no player yet, no door near).
    using Reader = std::function<std::optional<Value>()>;
    // Reads every name under a prefix, given the rest of the name ("roomName" for "hub.roomName").
    using FamilyReader = std::function<std::optional<Value>(std::string_view rest)>;

    // A later reader of the same name replaces the earlier one.
    void Add(std::string name, Reader reader);
    // `prefix` ends with the separator it expects, as "hub.".
    void AddFamily(std::string prefix, FamilyReader reader);

    // An exact name first, then the family with the longest matching prefix.
    [[nodiscard]] std::optional<Value> Read(std::string_view name) const;
    // A reader of that exact name, or a family whose prefix it has, whether or not the value can be read now.
    [[nodiscard]] bool Has(std::string_view name) const;

    // true, 12.5, "text" or (1, 2, 3), as messages show a value.
    [[nodiscard]] static std::string Describe(const Value& value);

private:
    // The family with the longest prefix of the name, and that prefix's length.
    const FamilyReader* FamilyOf(std::string_view name, std::size_t& prefixLength) const;

    std::map<std::string, Reader, std::less<>> readers;
    std::map<std::string, FamilyReader, std::less<>> families;
};

} // namespace facility
