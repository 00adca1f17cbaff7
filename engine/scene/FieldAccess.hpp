#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Result.hpp"

namespace facility {

class Component;

// One plain field value, as the console and the restore of saved games read and write it. Lists and references
// are set from data files only.
using FieldValue = std::variant<bool, int, float, std::string, Vector3, Quaternion>;

// Declared field names in declaration order.
std::vector<std::string> FieldNames(Component& component);
// Empty when there is no such plain field. A TemplateRef reads as its name.
std::optional<FieldValue> ReadField(Component& component, std::string_view name);
// An int is accepted for a float field and a string for a TemplateRef; anything else must match exactly.
Status WriteField(Component& component, std::string_view name, const FieldValue& value);

} // namespace facility
