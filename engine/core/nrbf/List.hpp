#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Record.hpp"

namespace facility::nrbf {

// The core library's generic list, as that class lays itself out in a stream: a backing array ("_items"), the
// element count ("_size") and a change counter ("_version").

inline constexpr std::string_view ListClassPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view StringTypeName =
    "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A list built by appending `elements` one by one: the backing array grows 0, 4, 8, 16 ... with null slots
// past the count, and the change counter equals the count.
Object MakeStringList(std::vector<Value> elements);
Object MakeRecordList(std::string_view elementClass, std::string_view libraryName, std::vector<Value> elements);

// The list's elements (the first "_size" slots of its backing array) when `list` is a list of strings
// (`elementClass` "System.String") or of records of `elementClass`. Library names and versions in the list's
// class name are not compared.
Result<std::span<const Value>> ListElements(const Object& list, std::string_view elementClass);

} // namespace facility::nrbf
