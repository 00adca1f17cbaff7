#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/nrbf/SharedText.hpp"

namespace facility::nrbf {

// The closed record model of the binary object format our saved games use. It holds only what the five
// saved-game classes need: class records with typed members, strings, three primitive kinds, three array
// kinds and null. Nothing here names or builds a program type; the game maps its records onto this tree.

enum class PrimitiveType : std::uint8_t { Boolean = 0x01, Int32 = 0x08, Single = 0x0B };

enum class BinaryType : std::uint8_t {
    Primitive = 0x00,
    String = 0x01,
    SystemClass = 0x03,
    Class = 0x04,
    StringArray = 0x06,
    PrimitiveArray = 0x07,
};

// The declared type of a member. A Class member whose class name ends in "[]" holds an array of records.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray members
    SharedText className;                           // SystemClass and Class members

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct Member;
struct Value;

// A class record: one of the game library's classes, or a core-library class (the generic list).
struct Object {
    SharedText className;
    bool systemClass = false;
    std::vector<Member> members;

    [[nodiscard]] const Member* Find(std::string_view name) const;
    friend bool operator==(const Object&, const Object&) = default;
};

enum class ArrayKind : std::uint8_t { Primitive, String, Class };

// A single-dimension array: of one primitive type, of strings, or of records of one class.
struct Array {
    ArrayKind kind = ArrayKind::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32; // kind Primitive
    SharedText elementClass;                        // kind Class
    std::vector<Value> elements;

    friend bool operator==(const Array&, const Array&) = default;
};

struct Value {
    std::variant<std::monostate, bool, std::int32_t, float, std::string, Object, Array> data;

    [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    friend bool operator==(const Value&, const Value&) = default;
};

struct Member {
    SharedText name;
    MemberType type;
    Value value;

    friend bool operator==(const Member&, const Member&) = default;
};

inline const Member* Object::Find(std::string_view name) const
{
    for (const Member& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

} // namespace facility::nrbf
