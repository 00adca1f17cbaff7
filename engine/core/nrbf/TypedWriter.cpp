/*
 * Writes the pieces of a binary object stream: header, library, class, string, array and list
 * records, and the end marker. One counter supplies the ids of objects, texts and the library, so
 * the order of calls decides the numbering. Begin comes first and Finish last. An object that a
 * member refers to is queued by Reference under a new id, together with the static function that
 * writes it. The library and each list class are described once, and later records cite them by
 * id.
 */
#include "engine/core/nrbf/TypedWriter.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/nrbf/List.hpp"
#include "engine/core/nrbf/RecordKind.hpp"

namespace facility::nrbf {

namespace {

void WriteKind(BinaryWriter& out, RecordKind kind) { out.WriteByte(static_cast<std::uint8_t>(kind)); }

} // namespace

// The header names the root before the root is written, so its id is drawn here. The caller must
// write the root record under the returned id.
std::int32_t TypedWriter::Begin()
{
    const std::int32_t rootId = nextId++;
    WriteKind(out, RecordKind::SerializedStreamHeader);
    out.WriteInt32(rootId);
    out.WriteInt32(-1);
    out.WriteInt32(1);
    out.WriteInt32(0);
    return rootId;
}

std::vector<std::uint8_t> TypedWriter::Finish()
{
    WriteKind(out, RecordKind::MessageEnd);
    return out.Take();
}

void TypedWriter::EnsureLibrary()
{
    // Zero marks the library as not yet written, so repeated calls add nothing.
    if (libraryId != 0) {
        return;
    }
    libraryId = nextId++;
    WriteKind(out, RecordKind::BinaryLibrary);
    out.WriteInt32(libraryId);
    out.WriteString(libraryName);
}

// Returns the id of the latest object written with a full header for this class, or 0 if there is
// none.
std::int32_t TypedWriter::EarlierClass(std::string_view className) const
{
    // Records of one class mostly follow one another: the latest class is looked at first.
    const auto found = std::find_if(classesWritten.rbegin(), classesWritten.rend(),
                                    [&](const auto& written) { return written.first == className; });
    return found == classesWritten.rend() ? 0 : found->second;
}

void TypedWriter::WriteClassHeader(std::int32_t id, std::string_view className, bool systemClass,
                                   const std::vector<MemberInfo>& members)
{
    // The library record has to be complete before the class record starts, because the header
    // cites its id and a record begun halfway through would corrupt the stream. A system class
    // needs it only when one of its members has a library class as its type.
    const bool needsLibrary = !systemClass || std::any_of(members.begin(), members.end(), [](const MemberInfo& member) {
        return member.binary == BinaryType::Class;
    });
    if (needsLibrary) {
        EnsureLibrary();
    }
    // The object's own id doubles as the key to its class description, which later objects of the
    // class pass to WriteClassWithId.
    classesWritten.emplace_back(std::string(className), id);
    WriteKind(out, systemClass ? RecordKind::SystemClassWithMembersAndTypes : RecordKind::ClassWithMembersAndTypes);
    out.WriteInt32(id);
    out.WriteString(className);
    out.WriteInt32(static_cast<std::int32_t>(members.size()));
    // Names, type bytes and extra type details go out as three separate runs, each in member
    // order; one merged loop would change the layout.
    for (const MemberInfo& member : members) {
        out.WriteString(member.name);
    }
    for (const MemberInfo& member : members) {
        out.WriteByte(static_cast<std::uint8_t>(member.binary));
    }
    // Kinds not handled here, such as String and StringArray, are fully described by their type
    // byte and add nothing.
    for (const MemberInfo& member : members) {
        if (member.binary == BinaryType::Primitive || member.binary == BinaryType::PrimitiveArray) {
            out.WriteByte(static_cast<std::uint8_t>(member.primitive));
        } else if (member.binary == BinaryType::SystemClass) {
            out.WriteString(member.className);
        } else if (member.binary == BinaryType::Class) {
            out.WriteString(member.className);
            out.WriteInt32(libraryId);
        }
    }
    if (!systemClass) {
        out.WriteInt32(libraryId);
    }
}

// Member names and types are not repeated, so the values that follow must come in the order given
// by the header written under `metadataId`.
void TypedWriter::WriteClassWithId(std::int32_t id, std::int32_t metadataId)
{
    WriteKind(out, RecordKind::ClassWithId);
    out.WriteInt32(id);
    out.WriteInt32(metadataId);
}

// PutText writes through a raw pointer without a bounds check, so TextBytes must cover everything
// it puts down. Commit receives the end pointer that PutText returns.
void TypedWriter::WriteText(std::string_view text) { out.Commit(PutText(out.Open(TextBytes(text)), text)); }

std::uint8_t* TypedWriter::PutText(std::uint8_t* to, std::string_view text)
{
    to = PutKind(to, RecordKind::BinaryObjectString);
    // Each text takes a new id, even when an equal text was written before.
    to = Put32(to, static_cast<std::uint32_t>(nextId++));
    auto length = static_cast<std::uint32_t>(text.size());
    // The byte length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow. A length of 300 becomes AC 02: the cast keeps 0xAC, and 300 >> 7 leaves 2.
    while (length >= 0x80) {
        to = PutByte(to, static_cast<std::uint8_t>(length | 0x80U));
        length >>= 7;
    }
    to = PutByte(to, static_cast<std::uint8_t>(length));
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) {
        std::memcpy(to, text.data(), text.size());
        to += text.size();
    }
    return to;
}

void TypedWriter::WriteNull() { WriteKind(out, RecordKind::ObjectNull); }

// Picks the shortest form for the run: nothing for 0, a lone kind byte for 1, two bytes up to 255,
// and a kind byte with a 32-bit count from 256 on.
void TypedWriter::WriteNullRun(std::size_t count)
{
    if (count == 0) {
        return;
    }
    if (count == 1) {
        WriteNull();
    } else if (count < 256) {
        WriteKind(out, RecordKind::ObjectNullMultiple256);
        out.WriteByte(static_cast<std::uint8_t>(count));
    } else {
        WriteKind(out, RecordKind::ObjectNullMultiple);
        out.WriteInt32(static_cast<std::int32_t>(count));
    }
}

// Only the pointer is queued, so `value` must stay alive and in place until it is written, and
// must point to the type that `write` casts it to.
std::int32_t TypedWriter::Reference(const void* value, WriteFn write)
{
    const std::int32_t id = nextId++;
    queue.push_back(Pending{id, value, write});
    return id;
}

void TypedWriter::WriteReferenceKind(std::int32_t id)
{
    WriteKind(out, RecordKind::MemberReference);
    out.WriteInt32(id);
}

// Doubles from 4 as the runtime's own list does when appended to: 0 elements give 0, 3 give 4, and
// 5 give 8.
std::size_t TypedWriter::ListCapacity(std::size_t count)
{
    std::size_t capacity = 0;
    while (capacity < count) {
        capacity = capacity == 0 ? 4 : capacity * 2;
    }
    return capacity;
}

std::string TypedWriter::StringListClass() { return std::string(ListClassPrefix) + std::string(StringTypeName) + "]]"; }

// The comma after the element class is also what TypedReader::ListElements looks for when it
// matches the name.
std::string TypedWriter::RecordListClass(std::string_view elementClass) const
{
    return std::string(ListClassPrefix) + std::string(elementClass) + ", " + std::string(libraryName) + "]]";
}

// After either form the caller must write the items reference and then the two counts, matching
// the member order set here. The class name includes the element type, so lists of different
// elements get separate descriptions.
void TypedWriter::WriteListHeader(std::int32_t id, const std::string& className, MemberInfo items)
{
    const std::int32_t earlier = EarlierClass(className);
    if (earlier != 0) {
        WriteClassWithId(id, earlier);
        return;
    }
    std::vector<MemberInfo> members;
    members.push_back(std::move(items));
    members.push_back({"_size", BinaryType::Primitive, PrimitiveType::Int32, {}});
    members.push_back({"_version", BinaryType::Primitive, PrimitiveType::Int32, {}});
    WriteClassHeader(id, className, true, members);
}

// A list built by appending its elements one by one: the change counter equals the count.
void TypedWriter::WriteListCounts(std::size_t count)
{
    out.WriteInt32(static_cast<std::int32_t>(count));
    out.WriteInt32(static_cast<std::int32_t>(count));
}

void TypedWriter::WriteRecordArrayHeader(std::int32_t id, std::string_view elementClass, std::size_t length)
{
    // Must precede the array's kind byte, since `libraryId` is written at the end of this header.
    EnsureLibrary();
    WriteKind(out, RecordKind::BinaryArray);
    out.WriteInt32(id);
    out.WriteByte(SingleArrayType);
    out.WriteInt32(1);
    out.WriteInt32(static_cast<std::int32_t>(length));
    out.WriteByte(static_cast<std::uint8_t>(BinaryType::Class));
    out.WriteString(elementClass);
    out.WriteInt32(libraryId);
}

void TypedWriter::WritePrimitiveArray(TypedWriter& writer, std::int32_t id, PrimitiveType type, const void* data,
                                      std::size_t count)
{
    BinaryWriter& out = writer.out;
    WriteKind(out, RecordKind::ArraySinglePrimitive);
    out.WriteInt32(id);
    out.WriteInt32(static_cast<std::int32_t>(count));
    out.WriteByte(static_cast<std::uint8_t>(type));
    // Only floats are written from `data`. For another type this emits just the header, and the
    // caller must follow it with `count` values, as WriteBools does.
    if (type == PrimitiveType::Single) {
        for (const float value : std::span(static_cast<const float*>(data), count)) {
            out.WriteFloat(value);
        }
    }
}

void TypedWriter::WriteFloats(TypedWriter& writer, std::int32_t id, const void* value)
{
    const auto& values = *static_cast<const std::vector<float>*>(value);
    WritePrimitiveArray(writer, id, PrimitiveType::Single, values.data(), values.size());
}

void TypedWriter::WriteBools(TypedWriter& writer, std::int32_t id, const void* value)
{
    const auto& values = *static_cast<const std::vector<bool>*>(value);
    WritePrimitiveArray(writer, id, PrimitiveType::Boolean, nullptr, values.size());
    for (const bool flag : values) {
        writer.out.WriteByte(flag ? 1 : 0);
    }
}

// The declared length includes nulls, which are gathered into runs. For "a", null, null, "b", null
// it writes a, a run of two, b, and a run of one.
void TypedWriter::WriteTextArray(TypedWriter& writer, std::int32_t id, const void* value)
{
    const auto& texts = *static_cast<const Texts*>(value);
    WriteKind(writer.out, RecordKind::ArraySingleString);
    writer.out.WriteInt32(id);
    writer.out.WriteInt32(static_cast<std::int32_t>(texts.size()));
    std::size_t nulls = 0;
    for (const auto& text : texts) {
        if (!text) {
            ++nulls;
            continue;
        }
        // The pending run goes out before the text to keep positions right; between adjacent texts
        // it is zero and writes nothing.
        writer.WriteNullRun(nulls);
        nulls = 0;
        writer.WriteText(*text);
    }
    writer.WriteNullRun(nulls);
}

void TypedWriter::WriteTextList(TypedWriter& writer, std::int32_t id, const void* value)
{
    const auto& texts = *static_cast<const std::vector<std::string>*>(value);
    writer.WriteListHeader(id, StringListClass(), {"_items", BinaryType::StringArray, PrimitiveType::Int32, {}});
    // The items become a separate queued record built from the same vector, so the list itself
    // holds only a reference to them.
    writer.WriteReferenceKind(writer.Reference(&texts, &WriteTextListItems));
    writer.WriteListCounts(texts.size());
}

void TypedWriter::WriteTextListItems(TypedWriter& writer, std::int32_t id, const void* value)
{
    const auto& texts = *static_cast<const std::vector<std::string>*>(value);
    // The array is declared at the list's capacity, not its size, so the rest must be filled with
    // nulls: 5 texts give a length of 8 and a run of three. The count in the list record tells a
    // reader where the real entries end.
    const std::size_t capacity = ListCapacity(texts.size());
    WriteKind(writer.out, RecordKind::ArraySingleString);
    writer.out.WriteInt32(id);
    writer.out.WriteInt32(static_cast<std::int32_t>(capacity));
    for (const std::string& text : texts) {
        writer.WriteText(text);
    }
    writer.WriteNullRun(capacity - texts.size());
}

} // namespace facility::nrbf
