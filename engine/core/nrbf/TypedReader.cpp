/*
 * Decodes the fields of saved records from a parsed stream, one ReadField overload per field type.
 * An id of 0 means null and leaves the field's optional as it was; other ids are looked up in the
 * stream as texts or array records. List fields first pass through ListElements, which checks the
 * list's class, items and count before handing out element ids. ReadField returns nothing, so
 * failure travels through the shared `reason`, which callers test after or between fields.
 */
#include "engine/core/nrbf/TypedReader.hpp"

#include <bit>

#include "engine/core/Log.hpp"
#include "engine/core/nrbf/List.hpp"

namespace facility::nrbf {

namespace {

// Builds the value from single bytes, so the host's byte order and the alignment of `bytes` do not
// matter; four bytes must be readable. The bytes 00 00 80 3F give 0x3F800000, which is 1.0f once
// bit-cast.
std::uint32_t LittleEndian(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

std::uint32_t TypedReader::MemberIndex(const ClassInfo& info, std::string_view name)
{
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        if (info.memberNames[i] == name) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return NoMember;
}

// Keeps the first message only, so a later failure cannot hide the cause. The constant false lets
// a caller fail and return in one statement.
bool TypedReader::Fail(std::string message)
{
    if (reason.empty()) {
        reason = std::move(message);
    }
    return false;
}

bool TypedReader::Matches(const Stream::MemberInfo& type, Declared expected)
{
    // The primitive type counts only for these two kinds. For the others `expected.primitive` is
    // just the default, and comparing it could reject a good member.
    const bool typed = expected.binary == BinaryType::Primitive || expected.binary == BinaryType::PrimitiveArray;
    return type.binary == expected.binary && (!typed || type.primitive == expected.primitive);
}
void TypedReader::ReadField(const Field& field, std::optional<std::string>& out)
{
    // Null leaves `out` disengaged, which keeps it distinct from an empty string.
    if (field.slot.ref != 0) {
        out.emplace(stream.Text(field.slot.ref));
    }
}

void TypedReader::ReadField(const Field& field, std::optional<std::vector<float>>& out)
{
    if (field.slot.ref == 0) {
        return;
    }
    const auto& array = std::get<Stream::ArrayRecord>(stream.At(field.slot.ref));
    // The array holds raw bytes, four to a float: 12 bytes give 3 elements.
    out.emplace(array.primitives.size() / 4);
    for (std::size_t i = 0; i < out->size(); ++i) {
        (*out)[i] = std::bit_cast<float>(LittleEndian(array.primitives.data() + 4 * i));
    }
}

void TypedReader::ReadField(const Field& field, std::optional<std::vector<bool>>& out)
{
    if (field.slot.ref == 0) {
        return;
    }
    const auto& array = std::get<Stream::ArrayRecord>(stream.At(field.slot.ref));
    out.emplace();
    out->reserve(array.primitives.size());
    for (const std::uint8_t byte : array.primitives) {
        out->push_back(byte != 0);
    }
}

void TypedReader::ReadField(const Field& field, std::optional<Texts>& out)
{
    if (field.slot.ref == 0) {
        return;
    }
    const auto& array = std::get<Stream::ArrayRecord>(stream.At(field.slot.ref));
    out.emplace();
    out->reserve(array.count);
    // Null entries stay as empty optionals, so each text keeps its position; the list overload
    // below drops them instead.
    for (const std::int32_t id : stream.Elements(array)) {
        out->push_back(id == 0 ? std::nullopt : std::optional(std::string(stream.Text(id))));
    }
}

void TypedReader::ReadField(const Field& field, std::optional<std::vector<std::string>>& out)
{
    const std::optional<std::span<const std::int32_t>> elements = ListElements(field, "System.String");
    // No elements means either a null member or a failure. Both leave `out` alone, and only
    // `reason` tells them apart.
    if (!elements) {
        return;
    }
    out.emplace();
    // An upper bound, since skipped nulls make the result shorter than the list.
    out->reserve(elements->size());
    for (std::size_t index = 0; index < elements->size(); ++index) {
        if (!SkipNull(field, (*elements)[index], index)) {
            out->emplace_back(stream.Text((*elements)[index]));
        }
    }
}

// Returns a view of ids held by the stream, not a copy. The checks run in order, as each later one
// relies on what the earlier ones established.
std::optional<std::span<const std::int32_t>> TypedReader::ListElements(const Field& field,
                                                                       std::string_view elementClass)
{
    if (field.slot.ref == 0) {
        return std::nullopt;
    }
    const auto fail = [&](const std::string& message) {
        Fail("member '" + std::string(field.name) + "': " + message);
        return std::nullopt;
    };
    const auto* list = std::get_if<Stream::ClassRecord>(&stream.At(field.slot.ref));
    if (list == nullptr) {
        return fail("not a list");
    }
    const ClassInfo& info = stream.Info(*list);
    // The closing comma ends the element name, so a list of "Foo" does not accept one of "FooBar".
    // What follows the comma is not compared.
    const std::string expected = std::string(ListClassPrefix) + std::string(elementClass) + ",";
    if (!info.systemClass || !info.name.starts_with(expected)) {
        return fail("'" + std::string(info.name) + "' is not a list of " + std::string(elementClass));
    }
    const std::uint32_t items = MemberIndex(info, "_items");
    const std::uint32_t size = MemberIndex(info, "_size");
    const std::span<const Slot> slots = stream.Slots(*list);
    // The tests before At matter: NoMember would index out of range, 0 is null, and a String
    // member's id belongs to a text rather than a record.
    const auto* array =
        items != NoMember && slots[items].ref != 0 && info.memberTypes[items].binary != BinaryType::String
            ? std::get_if<Stream::ArrayRecord>(&stream.At(slots[items].ref))
            : nullptr;
    const bool counted = size != NoMember && info.memberTypes[size].binary == BinaryType::Primitive &&
                         info.memberTypes[size].primitive == PrimitiveType::Int32;
    if (array == nullptr || !counted) {
        return fail("list of " + std::string(elementClass) + " lacks its items or its size");
    }
    const bool ofStrings = elementClass == "System.String";
    const bool kindMatches = ofStrings ? array->kind == ArrayKind::String
                                       : array->kind == ArrayKind::Class && array->elementClass == elementClass;
    if (!kindMatches) {
        return fail("list of " + std::string(elementClass) + " holds the wrong kind of array");
    }
    // The array may be longer than the list because of spare capacity: a size of 5 over 8 entries
    // yields the first 5 ids. A size of -1 or 9 fails here, before first() is asked for more than
    // the array's count.
    const auto count = static_cast<std::int32_t>(slots[size].bits);
    if (count < 0 || static_cast<std::size_t>(count) > array->count) {
        return fail("list of " + std::string(elementClass) + " claims " + std::to_string(count) +
                    " elements in an array of " + std::to_string(array->count));
    }
    return stream.Elements(*array).first(static_cast<std::size_t>(count));
}

// Another writer's list may hold a null entry; the runtime reads it as one, and the game has nothing to
// restore from it.
bool TypedReader::SkipNull(const Field& field, std::int32_t id, std::size_t index) const
{
    if (id != 0) {
        return false;
    }
    // Only logged, without touching `reason`, so a null entry does not fail the record.
    Log::Warning("The saved game's list '" + std::string(field.name) + "' holds a null entry at " +
                 std::to_string(index) + "; it is skipped");
    return true;
}

} // namespace facility::nrbf
