#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Record.hpp"

namespace facility::nrbf {

// A stream parsed into flat records and checked from its root: every reference leads to a record that exists
// and is of the member's declared kind, no record but a string is referenced twice, nesting and texts stay
// within the limits. What reads it afterwards (the record tree, or a typed record decoded straight from it)
// need not check the stream's structure again. Texts, names and primitive arrays stay views of the stream's
// bytes, which must outlive this.
class Stream {
public:
    // The declared type of a member, as `MemberType` holds it, with the class name a view of the stream.
    struct MemberInfo {
        BinaryType binary = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray members
        std::string_view className;                     // SystemClass and Class members
    };

    // Member names and types of a class, carried by its first record and shared by later ClassWithId records.
    struct ClassInfo {
        std::string_view name;
        bool systemClass = false;
        std::vector<std::string_view> memberNames;
        std::vector<MemberInfo> memberTypes;
    };

    // A member value as parsed: a primitive's raw bits (its type is the member's), or the id of the object it
    // refers to; 0 is null for a member that is not a primitive.
    struct Slot {
        std::uint32_t bits = 0;
        std::int32_t ref = 0;
    };

    struct TextRecord {
        std::string_view text;
    };

    struct ClassRecord {
        std::uint32_t info = 0;
        std::uint32_t firstSlot = 0; // into the stream's slots, one per member of the class
    };

    struct ArrayRecord {
        ArrayKind kind = ArrayKind::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;
        std::string_view elementClass;
        std::span<const std::uint8_t> primitives; // the raw elements of a primitive array
        std::uint32_t firstRef = 0;               // string and record arrays: into the stream's element ids
        std::uint32_t count = 0;
    };

    using Record = std::variant<TextRecord, ClassRecord, ArrayRecord>;

    static Result<Stream> Parse(std::span<const std::uint8_t> bytes, const Limits& limits = {});

    [[nodiscard]] const ClassRecord& Root() const { return std::get<ClassRecord>(At(rootId)); }
    // The record an id names. Only ids the root reaches are asked for, and those the parse checked.
    [[nodiscard]] const Record& At(std::int32_t id) const;
    [[nodiscard]] const ClassInfo& Info(const ClassRecord& record) const { return classInfos[record.info]; }
    [[nodiscard]] std::span<const ClassInfo> ClassInfos() const { return classInfos; }
    [[nodiscard]] std::span<const Slot> Slots(const ClassRecord& record) const
    {
        return {slots.data() + record.firstSlot, Info(record).memberTypes.size()};
    }
    [[nodiscard]] std::span<const std::int32_t> Elements(const ArrayRecord& record) const
    {
        return {elementIds.data() + record.firstRef, record.count};
    }
    [[nodiscard]] std::string_view Text(std::int32_t id) const { return std::get<TextRecord>(At(id)).text; }

private:
    friend class StreamParser;

    // The index into `records` of the record with this id, or all ones when none has it.
    [[nodiscard]] std::uint32_t IndexOf(std::int32_t id) const;

    std::int32_t rootId = 0;
    std::vector<Record> records;
    // Ids as the stream gives them: small ones index straight into the table, others go through the map.
    std::vector<std::uint32_t> denseIndex; // record index + 1, 0 when absent
    std::unordered_map<std::int32_t, std::uint32_t> sparseIndex;
    std::vector<ClassInfo> classInfos;
    std::vector<Slot> slots;
    std::vector<std::int32_t> elementIds;
};

} // namespace facility::nrbf
