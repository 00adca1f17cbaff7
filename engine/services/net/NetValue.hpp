#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.hpp"

namespace facility {

// The argument kinds a remote call carries. The order of the enumeration is the order of the variant.
enum class NetValueType : std::uint8_t { Bool, Int, UInt64, Float, String, Vector, Rotation };

using NetValue = std::variant<bool, std::int32_t, std::uint64_t, float, std::string, Vector3, Quaternion>;

NetValueType TypeOf(const NetValue& value);
std::string_view NetValueTypeName(NetValueType type);

} // namespace facility
