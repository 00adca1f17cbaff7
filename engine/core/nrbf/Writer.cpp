/*
 * Turns a tree of objects and arrays into one stream of binary records, or into an error message.
 * Run writes the header and then drains a queue: a record's plain values and strings are written
 * in place, while a nested object or array is only given an id and queued, to be written whole on
 * its own turn. Records, strings and the library draw their ids from one counter, so the order of
 * the calls decides the bytes. A write method that returns false ends the run, and the first
 * message recorded becomes the result.
 */
#include "engine/core/nrbf/Writer.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/nrbf/RecordKind.hpp"

namespace facility::nrbf {

namespace {

// A record that has its id but is not written yet. Exactly one of the two pointers is set, and it
// points into the caller's tree, which must stay unchanged until Run returns.
struct Pending {
    std::int32_t id = 0;
    const Object* object = nullptr;
    const Array* array = nullptr;
};

// Good for one Run: the id counter, the class table and the error are not reset afterwards.
class StreamWriter {
public:
    explicit StreamWriter(std::string_view library) : libraryName(library) {}

    Result<std::vector<std::uint8_t>> Run(const Object& root);

private:
    bool WriteObject(std::int32_t id, const Object& object);
    bool WriteMetadata(std::int32_t id, const Object& object);
    bool WriteMemberValue(const Object& owner, const Member& member);
    bool WritePrimitive(PrimitiveType type, const Value& value);
    bool WriteArray(std::int32_t id, const Array& array);
    void WriteNullRun(std::size_t count);
    void WriteString(const std::string& text);
    void WriteReference(const Object* object, const Array* array);
    void WriteKind(RecordKind kind) { out.WriteByte(static_cast<std::uint8_t>(kind)); }
    void EnsureLibrary();
    bool Fail(std::string message);

    std::string_view libraryName;
    BinaryWriter out;
    std::deque<Pending> queue;
    // Class name to the id of the record that carried its member list, and the object that list
    // came from, kept to compare later objects with.
    std::unordered_map<std::string, std::pair<std::int32_t, const Object*>> classesWritten;
    std::int32_t nextId = 1;
    // 0 means the library record is not written yet; ids start at 1, so it can't be mistaken for a
    // real one.
    std::int32_t libraryId = 0;
    std::string error;
};

// Keeps the first message only, and returns false so that a caller can fail and return in one
// statement.
bool StreamWriter::Fail(std::string message)
{
    if (error.empty()) {
        error = std::move(message);
    }
    return false;
}

Result<std::vector<std::uint8_t>> StreamWriter::Run(const Object& root)
{
    // The root takes its id before anything else, because the header names it. With a root that is
    // not a system class and starts with a text member, the root is 1, the library 2 and the text
    // 3.
    const std::int32_t rootId = nextId++;
    WriteKind(RecordKind::SerializedStreamHeader);
    out.WriteInt32(rootId);
    out.WriteInt32(-1);
    out.WriteInt32(1);
    out.WriteInt32(0);
    queue.push_back(Pending{rootId, &root, nullptr});
    while (!queue.empty()) {
        // Copied before the pop, which destroys the queue's own entry; writing the record may also
        // push new ones.
        const Pending next = queue.front();
        queue.pop_front();
        const bool written =
            next.object != nullptr ? WriteObject(next.id, *next.object) : WriteArray(next.id, *next.array);
        if (!written) {
            return Result<std::vector<std::uint8_t>>::Error(error);
        }
    }
    // The queue is empty here, so each id handed out by WriteReference has had its record written.
    WriteKind(RecordKind::MessageEnd);
    return out.Take();
}

// Puts a whole record into the stream, so it has to run before the first byte of the record that
// needs the library id, never in the middle of it.
void StreamWriter::EnsureLibrary()
{
    if (libraryId != 0) {
        return;
    }
    libraryId = nextId++;
    WriteKind(RecordKind::BinaryLibrary);
    out.WriteInt32(libraryId);
    out.WriteString(libraryName);
}

bool StreamWriter::WriteObject(std::int32_t id, const Object& object)
{
    const auto earlier = classesWritten.find(object.className.str());
    if (earlier == classesWritten.end()) {
        if (!WriteMetadata(id, object)) {
            return false;
        }
    } else {
        const Object& first = *earlier->second.second;
        // A ClassWithId record carries no names or types, and a reader takes them from the earlier
        // record. Members must therefore agree in number, order, name and type, or the values
        // would be read as the wrong fields.
        const bool sameLayout =
            first.systemClass == object.systemClass && first.members.size() == object.members.size() &&
            std::equal(first.members.begin(), first.members.end(), object.members.begin(),
                       [](const Member& a, const Member& b) { return a.name == b.name && a.type == b.type; });
        if (!sameLayout) {
            return Fail("class '" + object.className + "' is written with two different member lists");
        }
        WriteKind(RecordKind::ClassWithId);
        out.WriteInt32(id);
        out.WriteInt32(earlier->second.first);
    }
    for (const Member& member : object.members) {
        if (!WriteMemberValue(object, member)) {
            return false;
        }
    }
    return true;
}

bool StreamWriter::WriteMetadata(std::int32_t id, const Object& object)
{
    // A system class has no library of its own, but a member of type Class is described by its
    // name and the library id, so one such member is enough to need the library.
    const bool needsLibrary = !object.systemClass ||
                              std::any_of(object.members.begin(), object.members.end(),
                                          [](const Member& member) { return member.type.binary == BinaryType::Class; });
    if (needsLibrary) {
        EnsureLibrary();
    }
    classesWritten.emplace(object.className.str(), std::pair{id, &object});
    WriteKind(object.systemClass ? RecordKind::SystemClassWithMembersAndTypes : RecordKind::ClassWithMembersAndTypes);
    out.WriteInt32(id);
    out.WriteString(object.className);
    out.WriteInt32(static_cast<std::int32_t>(object.members.size()));
    for (const Member& member : object.members) {
        out.WriteString(member.name);
    }
    for (const Member& member : object.members) {
        out.WriteByte(static_cast<std::uint8_t>(member.type.binary));
    }
    // The third pass adds what the type byte leaves open, in member order. String and StringArray
    // members add nothing: for an Int32, a String and a Class member it writes one primitive type
    // byte, then the class name and library id.
    for (const Member& member : object.members) {
        const MemberType& type = member.type;
        if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
            out.WriteByte(static_cast<std::uint8_t>(type.primitive));
        } else if (type.binary == BinaryType::SystemClass) {
            out.WriteString(type.className);
        } else if (type.binary == BinaryType::Class) {
            out.WriteString(type.className);
            out.WriteInt32(libraryId);
        }
    }
    if (!object.systemClass) {
        out.WriteInt32(libraryId);
    }
    return true;
}

bool StreamWriter::WriteMemberValue(const Object& owner, const Member& member)
{
    const MemberType& type = member.type;
    const auto mismatch = [&] {
        return Fail("member '" + member.name + "' of '" + owner.className + "' does not hold its declared type");
    };
    // Primitives come before the null test because they are stored as bare bytes with no record
    // kind, which leaves no way to mark a null.
    if (type.binary == BinaryType::Primitive) {
        return WritePrimitive(type.primitive, member.value) || mismatch();
    }
    if (member.value.IsNull()) {
        WriteKind(RecordKind::ObjectNull);
        return true;
    }
    const auto* text = std::get_if<std::string>(&member.value.data);
    const auto* object = std::get_if<Object>(&member.value.data);
    const auto* array = std::get_if<Array>(&member.value.data);
    // A Class member stands for an array when its class name ends in "[]". For "Door[]", six
    // characters long, the first four are compared with the array's element class, "Door".
    const bool arrayOfRecords = type.binary == BinaryType::Class && type.className.ends_with("[]");
    bool matches = false;
    switch (type.binary) {
    case BinaryType::String:
        matches = text != nullptr;
        break;
    case BinaryType::SystemClass:
    case BinaryType::Class:
        if (arrayOfRecords) {
            matches = array != nullptr && array->kind == ArrayKind::Class &&
                      array->elementClass == std::string_view(type.className).substr(0, type.className.size() - 2);
        } else {
            matches = object != nullptr && object->className == type.className &&
                      object->systemClass == (type.binary == BinaryType::SystemClass);
        }
        break;
    case BinaryType::StringArray:
        matches = array != nullptr && array->kind == ArrayKind::String;
        break;
    case BinaryType::PrimitiveArray:
        matches = array != nullptr && array->kind == ArrayKind::Primitive && array->primitive == type.primitive;
        break;
    case BinaryType::Primitive:
        break;
    }
    if (!matches) {
        return mismatch();
    }
    // Strings are written in place; objects and arrays are only referenced here, and the check
    // above leaves exactly one of the two pointers set.
    if (text != nullptr) {
        WriteString(*text);
    } else {
        WriteReference(object, array);
    }
    return true;
}

// Converts nothing: an integer in a Single slot returns false. It writes no bytes and records no
// message in that case, so the caller must call Fail with the name of the member or array.
bool StreamWriter::WritePrimitive(PrimitiveType type, const Value& value)
{
    const auto* flag = std::get_if<bool>(&value.data);
    const auto* integer = std::get_if<std::int32_t>(&value.data);
    const auto* real = std::get_if<float>(&value.data);
    if (type == PrimitiveType::Boolean && flag != nullptr) {
        out.WriteByte(*flag ? 1 : 0);
    } else if (type == PrimitiveType::Int32 && integer != nullptr) {
        out.WriteInt32(*integer);
    } else if (type == PrimitiveType::Single && real != nullptr) {
        out.WriteFloat(*real);
    } else {
        return false;
    }
    return true;
}

void StreamWriter::WriteString(const std::string& text)
{
    WriteKind(RecordKind::BinaryObjectString);
    out.WriteInt32(nextId++);
    out.WriteString(text);
}

void StreamWriter::WriteReference(const Object* object, const Array* array)
{
    // The same id goes into the reference and the queue entry, which ties this slot to the record
    // written later.
    const std::int32_t id = nextId++;
    WriteKind(RecordKind::MemberReference);
    out.WriteInt32(id);
    queue.push_back(Pending{id, object, array});
}

bool StreamWriter::WriteArray(std::int32_t id, const Array& array)
{
    const auto length = static_cast<std::int32_t>(array.elements.size());
    const auto mismatch = [&] {
        return Fail("an element of array " + std::to_string(id) + " does not hold the array's element type");
    };
    if (array.kind == ArrayKind::Primitive) {
        WriteKind(RecordKind::ArraySinglePrimitive);
        out.WriteInt32(id);
        out.WriteInt32(length);
        out.WriteByte(static_cast<std::uint8_t>(array.primitive));
        for (const Value& element : array.elements) {
            if (!WritePrimitive(array.primitive, element)) {
                return mismatch();
            }
        }
        return true;
    }
    if (array.kind == ArrayKind::String) {
        WriteKind(RecordKind::ArraySingleString);
        out.WriteInt32(id);
        out.WriteInt32(length);
    } else {
        // Must precede the array's kind byte, or the library record would land inside the array's.
        EnsureLibrary();
        WriteKind(RecordKind::BinaryArray);
        out.WriteInt32(id);
        out.WriteByte(SingleArrayType);
        out.WriteInt32(1);
        out.WriteInt32(length);
        out.WriteByte(static_cast<std::uint8_t>(BinaryType::Class));
        out.WriteString(array.elementClass);
        out.WriteInt32(libraryId);
    }
    // Nulls are counted and written as one run when a value or the end of the array follows. The
    // elements null, null, "a", null give a run of 2, the string, then a single null.
    std::size_t nulls = 0;
    for (const Value& element : array.elements) {
        if (element.IsNull()) {
            ++nulls;
            continue;
        }
        WriteNullRun(nulls);
        nulls = 0;
        const auto* text = std::get_if<std::string>(&element.data);
        const auto* object = std::get_if<Object>(&element.data);
        if (array.kind == ArrayKind::String && text != nullptr) {
            WriteString(*text);
        } else if (array.kind == ArrayKind::Class && object != nullptr && !object->systemClass &&
                   object->className == array.elementClass) {
            WriteReference(object, nullptr);
        } else {
            return mismatch();
        }
    }
    // Nulls at the end have no value after them to trigger the write; without this call the record
    // would hold fewer slots than its length says.
    WriteNullRun(nulls);
    return true;
}

// Picks the shortest form: 1 null takes one byte, 2 to 255 take two, and 256 or more take five, as
// the count no longer fits a byte. Zero writes nothing, so WriteArray can call it before each
// value.
void StreamWriter::WriteNullRun(std::size_t count)
{
    if (count == 0) {
        return;
    }
    if (count == 1) {
        WriteKind(RecordKind::ObjectNull);
    } else if (count < 256) {
        WriteKind(RecordKind::ObjectNullMultiple256);
        out.WriteByte(static_cast<std::uint8_t>(count));
    } else {
        WriteKind(RecordKind::ObjectNullMultiple);
        out.WriteInt32(static_cast<std::int32_t>(count));
    }
}

} // namespace

Result<std::vector<std::uint8_t>> Write(const Object& root, std::string_view libraryName)
{
    StreamWriter writer(libraryName);
    return writer.Run(root);
}

} // namespace facility::nrbf
