/*
 * Builds list objects in the member layout of the core library's generic list, and reads their
 * elements back. Both builders wrap the elements in an array of the right kind and hand it to
 * MakeList, which pads the array and adds the count and the change counter. ListElements goes the
 * other way: it checks the class name, the members and the array kind before it returns a view of
 * the used slots.
 */
#include "engine/core/nrbf/List.hpp"

#include <cstdint>

namespace facility::nrbf {

namespace {

// Doubles from 4 until the count fits: 0 stays 0, 3 gives 4, 5 gives 8 and 9 gives 16.
std::size_t CapacityAfterAppends(std::size_t count)
{
    std::size_t capacity = 0;
    while (capacity < count) {
        capacity = capacity == 0 ? 4 : capacity * 2;
    }
    return capacity;
}

Object MakeList(std::string_view elementTypeName, MemberType itemsType, Array items)
{
    // Taken before the padding, because afterwards the array's size is the capacity: 5 elements
    // are stored as 8 slots with a size of 5.
    const auto count = static_cast<std::int32_t>(items.elements.size());
    items.elements.resize(CapacityAfterAppends(items.elements.size()));
    Object list;
    list.className = std::string(ListClassPrefix) + std::string(elementTypeName) + "]]";
    list.systemClass = true;
    list.members.push_back({"_items", std::move(itemsType), {std::move(items)}});
    list.members.push_back({"_size", {}, {count}});
    list.members.push_back({"_version", {}, {count}});
    return list;
}

} // namespace

Object MakeStringList(std::vector<Value> elements)
{
    Array items;
    items.kind = ArrayKind::String;
    items.elements = std::move(elements);
    MemberType itemsType;
    itemsType.binary = BinaryType::StringArray;
    return MakeList(StringTypeName, std::move(itemsType), std::move(items));
}

Object MakeRecordList(std::string_view elementClass, std::string_view libraryName, std::vector<Value> elements)
{
    Array items;
    items.kind = ArrayKind::Class;
    items.elementClass = elementClass;
    items.elements = std::move(elements);
    MemberType itemsType;
    itemsType.binary = BinaryType::Class;
    itemsType.className = std::string(elementClass) + "[]";
    // The list's class name carries the element class with its library, while the array member's
    // type is the bare class name with "[]".
    return MakeList(std::string(elementClass) + ", " + std::string(libraryName), std::move(itemsType),
                    std::move(items));
}

// The returned span points into `list`, so it is valid only while that array exists unchanged.
Result<std::span<const Value>> ListElements(const Object& list, std::string_view elementClass)
{
    // The comma ends the class name, so that asking for "Item" does not accept a list of
    // "ItemStack".
    const std::string expected = std::string(ListClassPrefix) + std::string(elementClass) + ",";
    if (!list.systemClass || !list.className.starts_with(expected)) {
        return Result<std::span<const Value>>::Error("'" + list.className + "' is not a list of " +
                                                     std::string(elementClass));
    }
    const bool ofStrings = elementClass == "System.String";
    const Member* items = list.Find("_items");
    const Member* size = list.Find("_size");
    const auto* array = items != nullptr ? std::get_if<Array>(&items->value.data) : nullptr;
    const auto* count = size != nullptr ? std::get_if<std::int32_t>(&size->value.data) : nullptr;
    if (array == nullptr || count == nullptr) {
        return Result<std::span<const Value>>::Error("list of " + std::string(elementClass) +
                                                     " lacks its items or its size");
    }
    const bool kindMatches = ofStrings ? array->kind == ArrayKind::String
                                       : array->kind == ArrayKind::Class && array->elementClass == elementClass;
    if (!kindMatches) {
        return Result<std::span<const Value>>::Error("list of " + std::string(elementClass) +
                                                     " holds the wrong kind of array");
    }
    // The negative case is tested first, since the cast would turn it into a huge size. A count
    // below the array's length is normal and leaves out the padding.
    if (*count < 0 || static_cast<std::size_t>(*count) > array->elements.size()) {
        return Result<std::span<const Value>>::Error("list of " + std::string(elementClass) + " claims " +
                                                     std::to_string(*count) + " elements in an array of " +
                                                     std::to_string(array->elements.size()));
    }
    return std::span<const Value>(array->elements.data(), static_cast<std::size_t>(*count));
}

} // namespace facility::nrbf
