/*
 * Derives a value's type by casting its variant index to the enumeration, and turns a type into
 * its lower-case name for text.
 */
#include "engine/services/net/NetValue.hpp"

namespace facility {

// Compares counts only, 6 + 1 against seven alternatives: swapping two entries would still compile
// and make TypeOf wrong.
static_assert(std::variant_size_v<NetValue> == static_cast<std::size_t>(NetValueType::Rotation) + 1);

NetValueType TypeOf(const NetValue& value) { return static_cast<NetValueType>(value.index()); }

std::string_view NetValueTypeName(NetValueType type)
{
    switch (type) {
    case NetValueType::Bool:
        return "bool";
    case NetValueType::Int:
        return "int";
    case NetValueType::UInt64:
        return "uint64";
    case NetValueType::Float:
        return "float";
    case NetValueType::String:
        return "string";
    case NetValueType::Vector:
        return "vector";
    case NetValueType::Rotation:
        return "rotation";
    }
    return "unknown";
}

} // namespace facility
