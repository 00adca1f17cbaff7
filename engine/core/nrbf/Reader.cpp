/*
 * Turns a stream of binary records into a tree of objects in three passes. StreamParser first
 * reads the records into flat tables, keeping references as plain ids. It then follows the ids
 * from the root, compares each target with its declared type and makes sure that the records form
 * a tree. TreeBuilder finally copies that part into objects and relies on the checks, so it must
 * not be given an unchecked stream. The first two passes charge one memory budget, and the first
 * failure ends the read.
 */
#include "engine/core/nrbf/Reader.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Text.hpp"
#include "engine/core/nrbf/ReadCosts.hpp"
#include "engine/core/nrbf/RecordKind.hpp"
#include "engine/core/nrbf/Stream.hpp"

namespace facility::nrbf {

namespace {

using ClassInfo = Stream::ClassInfo;
using MemberInfo = Stream::MemberInfo;
using Slot = Stream::Slot;
using TextRecord = Stream::TextRecord;
using ClassRecord = Stream::ClassRecord;
using ArrayRecord = Stream::ArrayRecord;

std::string Hex(std::uint8_t byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[byte >> 4], digits[byte & 0x0F]};
}

// A byte has to pass here before it is cast to PrimitiveType: PrimitiveSize and PrimitiveValue
// know just these three types, and another code would be taken for one of four bytes.
bool IsKnownPrimitive(std::uint8_t code)
{
    return code == static_cast<std::uint8_t>(PrimitiveType::Boolean) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Int32) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Single);
}

std::size_t PrimitiveSize(PrimitiveType type) { return type == PrimitiveType::Boolean ? 1 : 4; }

// Four-byte values are reinterpreted, not converted: the bits 0x3F800000 become the float 1.0, and
// 0xFFFFFFFF becomes the integer -1.
Value PrimitiveValue(PrimitiveType type, std::uint32_t bits)
{
    switch (type) {
    case PrimitiveType::Boolean:
        return {bits != 0}; // any non-zero byte reads as true
    case PrimitiveType::Int32:
        return {static_cast<std::int32_t>(bits)};
    case PrimitiveType::Single:
        return {std::bit_cast<float>(bits)};
    }
    return {};
}

// Takes up to four bytes, lowest first, and gives the same result on a machine of either byte
// order: 01 02 00 00 is 0x0201, or 513. A fifth byte would be shifted beyond the width of the
// value.
std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

} // namespace

// Parses every record of a stream into a `Stream`, then checks the records the root reaches.
class StreamParser {
public:
    // A small stream gets the minimum instead of its share: at 50 bytes of memory per stream byte
    // and a minimum of 10000, a stream of 100 bytes would earn 5000 and is given 10000. The limits
    // are kept by reference and must outlive the parser.
    StreamParser(std::span<const std::uint8_t> bytes, const Limits& streamLimits)
        : stream(bytes), reader(bytes), limits(streamLimits),
          memoryBudget(std::max(streamLimits.minimumMemory, bytes.size() * streamLimits.memoryPerByte))
    {}

    Result<Stream> Run();

private:
    bool ReadRecords();
    bool ReadHeader();
    bool ReadLibrary();
    bool ReadClass(bool systemClass);
    bool ReadClassWithId();
    bool ReadMemberTypes(ClassInfo& info);
    bool ReadMemberValues(ClassRecord& record);
    bool ReadFlag(std::uint32_t& bits);
    bool ReadText(std::string_view& out);
    bool ReadName(std::string_view& out);
    bool ReadStringObject(std::int32_t& id);
    bool ReadPrimitiveArray();
    bool ReadStringArray();
    bool ReadBinaryArray();
    bool ReadArrayElements(std::int32_t id, ArrayRecord array, std::size_t length);
    bool ReadId(std::int32_t& id, const char* what);
    bool ReadLength(std::size_t& length, std::size_t bytesEach, const char* what);
    bool ReadLibraryId();
    bool AddRecord(std::int32_t id, Stream::Record record);
    bool Fail(const std::string& message);
    // Counts memory the reader is about to take, failing once the stream's budget is spent.
    bool Charge(std::size_t bytes);
    // The same for what reading the checked stream takes: a tree, or a record decoded from it.
    bool ChargeTree(std::size_t bytes);

    bool CheckClass(const ClassRecord& record, int depth);
    bool CheckMember(std::string_view name, const MemberInfo& type, const Slot& slot, int depth);
    bool CheckArray(const ArrayRecord& record, int depth);
    bool CheckRecordElement(std::int32_t id, std::string_view elementClass, int depth);
    bool CheckString(std::int32_t id);
    const Stream::Record* Claim(std::int32_t id);
    bool CheckFail(std::string message);

    std::span<const std::uint8_t> stream;
    BinaryReader reader;
    const Limits& limits;
    std::size_t memoryBudget;
    std::size_t memoryUsed = 0;
    // Filled while reading and moved out at the end of Run, so a parser serves a single call.
    Stream parsed;
    std::vector<bool> claimed; // by record index, while the root's records are checked
    std::unordered_set<std::int32_t> libraries;
    // Leads from a class record's id to its entry in parsed.classInfos, for later records that
    // repeat the class without its description.
    std::unordered_map<std::int32_t, std::uint32_t> metadataById;
    // The class the last ClassWithId reused: the records of a list mostly follow one another.
    std::int32_t lastMetadataId = 0;
    std::uint32_t lastMetadataInfo = 0;
    // Slots of the arrays read so far, primitive ones included, held against limits.maxArraySlots.
    std::size_t arraySlots = 0;
    std::size_t textBytes = 0;
    // Kept apart from the reader's error, whose message names a byte position: during the check
    // the reader already stands at the end of the stream, so a position would say nothing about
    // the record at fault.
    std::string checkError;
};

namespace {

std::string MemoryRefusal(std::size_t budget, std::size_t streamBytes)
{
    return "a stream of " + std::to_string(streamBytes) + " bytes would need more than " + std::to_string(budget) +
           " bytes of memory";
}

constexpr std::uint32_t Absent = 0xFFFFFFFF;

} // namespace

bool StreamParser::Fail(const std::string& message)
{
    return reader.Fail(message + " at byte " + std::to_string(reader.position()));
}

// Compares with what is left instead of adding first, so a huge request cannot overflow the sum.
// memoryUsed stays within the budget, so the subtraction cannot wrap either. With 1000 allowed and
// 900 used, a request for 100 passes and one for 101 is refused.
bool StreamParser::Charge(std::size_t bytes)
{
    if (bytes > memoryBudget - memoryUsed) {
        return Fail(MemoryRefusal(memoryBudget, stream.size()));
    }
    memoryUsed += bytes;
    return true;
}

// Draws on the same counter as Charge, so the tables and the tree built from them have to fit the
// budget together. The failure goes to checkError, because the reading is over by then.
bool StreamParser::ChargeTree(std::size_t bytes)
{
    if (bytes > memoryBudget - memoryUsed) {
        return CheckFail(MemoryRefusal(memoryBudget, stream.size()));
    }
    memoryUsed += bytes;
    return true;
}

Result<Stream> StreamParser::Run()
{
    // Tested before the reservations below, which grow with the size of the stream.
    if (reader.remaining() > limits.maxBytes) {
        return Result<Stream>::Error("stream of " + std::to_string(reader.remaining()) + " bytes is larger than " +
                                     std::to_string(limits.maxBytes));
    }
    // Room for the tables of a typical saved game at once: it holds a record for about every 32 bytes and a
    // member for about every 8.
    parsed.records.reserve(stream.size() / 32);
    parsed.slots.reserve(stream.size() / 6);
    if (!ReadRecords()) {
        return Result<Stream>::Error(reader.error());
    }
    claimed.assign(parsed.records.size(), false);
    // Claiming the root before its members means that a member referring back to it is refused as
    // a second reference.
    const Stream::Record* root = Claim(parsed.rootId);
    const auto* rootClass = root != nullptr ? std::get_if<ClassRecord>(root) : nullptr;
    if (rootClass == nullptr) {
        // An empty checkError means that the root was found but is a string or an array.
        return Result<Stream>::Error(checkError.empty()
                                         ? "root object " + std::to_string(parsed.rootId) + " is not a class record"
                                         : checkError);
    }
    if (!CheckClass(*rootClass, 1)) {
        return Result<Stream>::Error(checkError);
    }
    return std::move(parsed);
}

// The header has to come first and the end record last, with nothing after it. Nulls, references
// and strings are accepted as member values or array elements, not at this level. Running out of
// bytes before the end record leaves the loop and counts as a failure.
bool StreamParser::ReadRecords()
{
    std::uint8_t kind = 0;
    if (!reader.ReadByte(kind)) {
        return false;
    }
    if (kind != static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader)) {
        return Fail("stream does not start with a header");
    }
    if (!ReadHeader()) {
        return false;
    }
    while (reader.ReadByte(kind)) {
        bool read = false;
        switch (static_cast<RecordKind>(kind)) {
        case RecordKind::BinaryLibrary:
            read = ReadLibrary();
            break;
        case RecordKind::ClassWithMembersAndTypes:
            read = ReadClass(false);
            break;
        case RecordKind::SystemClassWithMembersAndTypes:
            read = ReadClass(true);
            break;
        case RecordKind::ClassWithId:
            read = ReadClassWithId();
            break;
        case RecordKind::ArraySinglePrimitive:
            read = ReadPrimitiveArray();
            break;
        case RecordKind::ArraySingleString:
            read = ReadStringArray();
            break;
        case RecordKind::BinaryArray:
            read = ReadBinaryArray();
            break;
        case RecordKind::MessageEnd:
            return reader.remaining() == 0 || Fail("bytes after the end of the stream");
        default:
            return Fail("record kind " + Hex(kind) + " is not allowed here");
        }
        if (!read) {
            return false;
        }
    }
    return false;
}

// The header id is read only to move past it. The root id is merely checked for its sign here,
// since its record has not been read yet.
bool StreamParser::ReadHeader()
{
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!reader.ReadInt32(parsed.rootId) || !reader.ReadInt32(headerId) || !reader.ReadInt32(major) ||
        !reader.ReadInt32(minor)) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    return parsed.rootId > 0 || Fail("root id " + std::to_string(parsed.rootId) + " is not positive");
}

// The name is read to move past it and to check its encoding; the id is what ReadLibraryId later
// asks for.
bool StreamParser::ReadLibrary()
{
    std::int32_t id = 0;
    std::string_view name;
    if (!ReadId(id, "library id") || !ReadText(name) || !Charge(cost::Record)) {
        return false;
    }
    // Library names and versions are never compared: any writer's name for the game's library will do.
    return libraries.insert(id).second || Fail("library id " + std::to_string(id) + " is used twice");
}

// A library has to be declared earlier in the stream than the class or array that names it.
bool StreamParser::ReadLibraryId()
{
    std::int32_t id = 0;
    if (!reader.ReadInt32(id)) {
        return false;
    }
    return libraries.contains(id) || Fail("library " + std::to_string(id) + " was never declared");
}

// Reads a class record that brings its own description. The fields are taken in stream order: id,
// name, member count, names, types, the library unless it is a system class, then the values. The
// description is stored before the values because ReadMemberValues finds it by its index.
bool StreamParser::ReadClass(bool systemClass)
{
    std::int32_t id = 0;
    ClassInfo info;
    info.systemClass = systemClass;
    std::size_t count = 0;
    // A member takes at least two bytes, one for the length of its name and one for its type code.
    // With 10 bytes left a count of 6 is therefore refused before any table is sized by it.
    if (!ReadId(id, "object id") || !ReadName(info.name) || !ReadLength(count, 2, "member count") ||
        !Charge(cost::ClassInfo(count))) {
        return false;
    }
    info.memberNames.resize(count);
    for (std::string_view& name : info.memberNames) {
        if (!ReadName(name)) {
            return false;
        }
    }
    if (!ReadMemberTypes(info) || (!systemClass && !ReadLibraryId())) {
        return false;
    }
    ClassRecord record;
    record.info = static_cast<std::uint32_t>(parsed.classInfos.size());
    parsed.classInfos.push_back(std::move(info));
    metadataById[id] = record.info;
    if (!ReadMemberValues(record)) {
        return false;
    }
    return AddRecord(id, record);
}

bool StreamParser::ReadClassWithId()
{
    std::int32_t id = 0;
    std::int32_t metadataId = 0;
    if (!ReadId(id, "object id") || !reader.ReadInt32(metadataId)) {
        return false;
    }
    ClassRecord record;
    // The test for non-positive ids keeps 0 from matching the initial lastMetadataId; it goes to
    // the map, which holds only positive ids, and is refused there. For a run of 500 records that
    // reuse one class, the map is searched once.
    if (metadataId <= 0 || metadataId != lastMetadataId) {
        const auto found = metadataById.find(metadataId);
        if (found == metadataById.end()) {
            return Fail("object " + std::to_string(id) + " reuses the members of " + std::to_string(metadataId) +
                        ", which is not an earlier class record");
        }
        lastMetadataId = metadataId;
        lastMetadataInfo = found->second;
    }
    record.info = lastMetadataInfo;
    if (!ReadMemberValues(record)) {
        return false;
    }
    return AddRecord(id, record);
}

// The stream holds the type codes of all members first and the extra details afterwards, in the
// same member order, hence two loops. Strings and string arrays have no details, primitives and
// their arrays have a type code, system classes a name, and other classes a name and a library id.
// Skipping a detail would misread everything behind it.
bool StreamParser::ReadMemberTypes(ClassInfo& info)
{
    info.memberTypes.resize(info.memberNames.size());
    for (MemberInfo& type : info.memberTypes) {
        std::uint8_t code = 0;
        if (!reader.ReadByte(code)) {
            return false;
        }
        switch (static_cast<BinaryType>(code)) {
        case BinaryType::Primitive:
        case BinaryType::String:
        case BinaryType::SystemClass:
        case BinaryType::Class:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
            type.binary = static_cast<BinaryType>(code);
            break;
        default:
            return Fail("member type " + Hex(code) + " of class '" + EscapeForLog(info.name) + "' is not supported");
        }
    }
    for (MemberInfo& type : info.memberTypes) {
        if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
            std::uint8_t code = 0;
            if (!reader.ReadByte(code)) {
                return false;
            }
            if (!IsKnownPrimitive(code)) {
                return Fail("primitive type " + Hex(code) + " of class '" + EscapeForLog(info.name) +
                            "' is not supported");
            }
            type.primitive = static_cast<PrimitiveType>(code);
        } else if (type.binary == BinaryType::SystemClass) {
            if (!ReadName(type.className)) {
                return false;
            }
        } else if (type.binary == BinaryType::Class) {
            if (!ReadName(type.className) || !ReadLibraryId()) {
                return false;
            }
        }
    }
    return true;
}

bool StreamParser::ReadMemberValues(ClassRecord& record)
{
    const ClassInfo& info = parsed.classInfos[record.info];
    if (!Charge(cost::MemberValues(info.memberTypes.size()))) {
        return false;
    }
    // A record owns a consecutive run of slots, found by its first index and its class's member
    // count: when 40 slots exist, a record of 3 members takes numbers 40 to 42.
    record.firstSlot = static_cast<std::uint32_t>(parsed.slots.size());
    parsed.slots.resize(parsed.slots.size() + info.memberTypes.size());
    // The pointer stays good because nothing in the loop adds slots or class descriptions; strings
    // met on the way go to parsed.records. Reading a nested class record here would grow those
    // tables and could leave `slots` and `info` dangling.
    Slot* slots = parsed.slots.data() + record.firstSlot;
    for (std::size_t i = 0; i < info.memberTypes.size(); ++i) {
        const MemberInfo& type = info.memberTypes[i];
        Slot& slot = slots[i];
        if (type.binary == BinaryType::Primitive) {
            // A Boolean takes one byte and the other types four. Reading the wrong width would
            // throw all later values out of step.
            if (type.primitive != PrimitiveType::Boolean ? !reader.ReadUInt32(slot.bits) : !ReadFlag(slot.bits)) {
                return false;
            }
            continue;
        }
        std::uint8_t kind = 0;
        if (!reader.ReadByte(kind)) {
            return false;
        }
        // The slot is left as it was created; the later passes take a reference of 0 as null.
        // ReadId accepts positive ids only, so a real reference cannot look like a null.
        if (kind == static_cast<std::uint8_t>(RecordKind::ObjectNull)) {
            continue;
        }
        // The id is not looked up yet, because its record may come later in the stream.
        if (kind == static_cast<std::uint8_t>(RecordKind::MemberReference)) {
            if (!ReadId(slot.ref, "reference")) {
                return false;
            }
            continue;
        }
        // A string may be written in place as the value of a string member. Classes and arrays are
        // accepted here only by reference.
        if (kind == static_cast<std::uint8_t>(RecordKind::BinaryObjectString) && type.binary == BinaryType::String) {
            if (!ReadStringObject(slot.ref)) {
                return false;
            }
            continue;
        }
        return Fail("record kind " + Hex(kind) + " cannot be the value of member '" +
                    EscapeForLog(info.memberNames[i]) + "' of class '" + EscapeForLog(info.name) + "'");
    }
    return true;
}

bool StreamParser::ReadFlag(std::uint32_t& bits)
{
    std::uint8_t flag = 0;
    if (!reader.ReadByte(flag)) {
        return false;
    }
    bits = flag;
    return true;
}

// A string as a view of the stream's bytes: a LEB128 byte length, then UTF-8.
bool StreamParser::ReadText(std::string_view& out)
{
    std::uint32_t length = 0;
    std::span<const std::uint8_t> raw;
    if (!reader.ReadLeb128(length) || !reader.ReadBytes(length, raw)) {
        return false;
    }
    out = std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size());
    return IsValidUtf8(out) || Fail("string is not valid UTF-8");
}

// A class or member name, charged once as the tree holds it: every record built from it shares it.
bool StreamParser::ReadName(std::string_view& out)
{
    std::string_view text;
    if (!ReadText(text) || !Charge(cost::Name(text.size()))) {
        return false;
    }
    out = text;
    return true;
}

// The text stays a view of the stream, so only its table entry is charged here; the copy in the
// tree is charged by CheckString.
bool StreamParser::ReadStringObject(std::int32_t& id)
{
    std::string_view text;
    if (!ReadId(id, "string id") || !ReadText(text) || !Charge(cost::Record)) {
        return false;
    }
    return AddRecord(id, TextRecord{text});
}

bool StreamParser::ReadPrimitiveArray()
{
    std::int32_t id = 0;
    std::int32_t length = 0;
    std::uint8_t code = 0;
    if (!ReadId(id, "array id") || !reader.ReadInt32(length) || !reader.ReadByte(code)) {
        return false;
    }
    if (!IsKnownPrimitive(code)) {
        return Fail("primitive array type " + Hex(code) + " is not supported");
    }
    ArrayRecord array;
    array.primitive = static_cast<PrimitiveType>(code);
    const std::size_t each = PrimitiveSize(array.primitive);
    // Dividing the bytes left avoids multiplying an unchecked length, and it makes the product
    // further down fit the stream. With 10 bytes left, at most 2 four-byte elements are accepted.
    if (length < 0 || static_cast<std::size_t>(length) > reader.remaining() / each) {
        return Fail("primitive array of " + std::to_string(length) + " elements does not fit the bytes left");
    }
    if (static_cast<std::size_t>(length) > limits.maxArraySlots - arraySlots) {
        return Fail("arrays hold more than " + std::to_string(limits.maxArraySlots) + " slots");
    }
    arraySlots += static_cast<std::size_t>(length);
    // The elements remain a view of the stream's bytes, so the cost of a record is enough here;
    // CheckArray charges for the values once the array turns out to be reached.
    if (!Charge(cost::Record) || !reader.ReadBytes(static_cast<std::size_t>(length) * each, array.primitives)) {
        return false;
    }
    return AddRecord(id, std::move(array));
}

bool StreamParser::ReadStringArray()
{
    std::int32_t id = 0;
    std::size_t length = 0;
    // Zero bytes per element turns off the comparison with the bytes left, which an array full of
    // nulls could not meet. ReadArrayElements bounds the length by the slot limit and the budget
    // instead.
    if (!ReadId(id, "array id") || !ReadLength(length, 0, "array length")) {
        return false;
    }
    ArrayRecord array;
    array.kind = ArrayKind::String;
    return ReadArrayElements(id, std::move(array), length);
}

bool StreamParser::ReadBinaryArray()
{
    std::int32_t id = 0;
    std::uint8_t shape = 0;
    std::int32_t rank = 0;
    std::size_t length = 0;
    std::uint8_t elementType = 0;
    if (!ReadId(id, "array id") || !reader.ReadByte(shape) || !reader.ReadInt32(rank)) {
        return false;
    }
    if (shape != SingleArrayType || rank != 1) {
        return Fail("only single-dimension arrays are supported");
    }
    if (!ReadLength(length, 0, "array length") || !reader.ReadByte(elementType)) {
        return false;
    }
    if (elementType != static_cast<std::uint8_t>(BinaryType::Class)) {
        return Fail("array element type " + Hex(elementType) + " is not supported");
    }
    ArrayRecord array;
    array.kind = ArrayKind::Class;
    if (!ReadName(array.elementClass) || !ReadLibraryId()) {
        return false;
    }
    return ReadArrayElements(id, std::move(array), length);
}

// Appends one id per slot to parsed.elementIds, with 0 for null, and adds the array's own record
// last. The ids have to stay consecutive from firstRef; strings written in place become records of
// their own and do not disturb the run.
bool StreamParser::ReadArrayElements(std::int32_t id, ArrayRecord array, std::size_t length)
{
    if (length > limits.maxArraySlots - arraySlots) {
        return Fail("arrays hold more than " + std::to_string(limits.maxArraySlots) + " slots");
    }
    arraySlots += length;
    // A run of nulls describes many slots in a few bytes, so the length is charged before anything is read.
    if (!Charge(cost::ArraySlots(length))) {
        return false;
    }
    array.firstRef = static_cast<std::uint32_t>(parsed.elementIds.size());
    array.count = static_cast<std::uint32_t>(length);
    // Growing to at least twice the capacity keeps many small arrays from moving the whole table
    // one after another.
    if (parsed.elementIds.capacity() - parsed.elementIds.size() < length) {
        parsed.elementIds.reserve(std::max(parsed.elementIds.size() + length, 2 * parsed.elementIds.capacity()));
    }
    while (parsed.elementIds.size() - array.firstRef < length) {
        const std::size_t left = length - (parsed.elementIds.size() - array.firstRef);
        std::uint8_t kind = 0;
        if (!reader.ReadByte(kind)) {
            return false;
        }
        std::int32_t element = 0;
        std::size_t nulls = 0;
        switch (static_cast<RecordKind>(kind)) {
        case RecordKind::ObjectNull:
            nulls = 1;
            break;
        case RecordKind::ObjectNullMultiple256: {
            std::uint8_t count = 0;
            if (!reader.ReadByte(count)) {
                return false;
            }
            nulls = count;
            break;
        }
        case RecordKind::ObjectNullMultiple: {
            std::int32_t count = 0;
            if (!reader.ReadInt32(count)) {
                return false;
            }
            // A negative count becomes 0 and is refused as an empty run below, instead of turning
            // into a huge size.
            nulls = count > 0 ? static_cast<std::size_t>(count) : 0;
            break;
        }
        case RecordKind::MemberReference:
            if (!ReadId(element, "reference")) {
                return false;
            }
            break;
        case RecordKind::BinaryObjectString:
            if (array.kind != ArrayKind::String) {
                return Fail("a string cannot be an element of a record array");
            }
            if (!ReadStringObject(element)) {
                return false;
            }
            break;
        default:
            return Fail("record kind " + Hex(kind) + " cannot be an array element");
        }
        // Ids are positive, so a non-zero element means that a reference or a string was read and
        // no nulls are pending.
        if (element != 0) {
            parsed.elementIds.push_back(element);
            continue;
        }
        // Refusing an empty run means that each pass of the loop fills at least one slot or fails.
        // In an array of 5 with 2 slots filled, a run of 3 completes it and a run of 4 is refused.
        if (nulls == 0 || nulls > left) {
            return Fail("run of nulls does not fit the " + std::to_string(left) + " slots left");
        }
        parsed.elementIds.insert(parsed.elementIds.end(), nulls, 0);
    }
    return AddRecord(id, std::move(array));
}

bool StreamParser::ReadId(std::int32_t& id, const char* what)
{
    if (!reader.ReadInt32(id)) {
        return false;
    }
    return id > 0 || Fail(std::string(what) + " " + std::to_string(id) + " is not positive");
}

// `bytesEach` is the least that one element can take in the stream. With 0 only the sign is
// checked, and the caller has to bound the length by other means before allocating.
bool StreamParser::ReadLength(std::size_t& length, std::size_t bytesEach, const char* what)
{
    std::int32_t value = 0;
    if (!reader.ReadInt32(value)) {
        return false;
    }
    if (value < 0 || (bytesEach > 0 && static_cast<std::size_t>(value) > reader.remaining() / bytesEach)) {
        return Fail(std::string(what) + " " + std::to_string(value) + " does not fit the bytes left");
    }
    length = static_cast<std::size_t>(value);
    return true;
}

// Ids up to the stream's size index a table: a writer numbers its records from 1, and every record takes bytes,
// so the table stays within a few bytes per byte of the stream. Larger ids, which only odd writers use, go
// through a map.
bool StreamParser::AddRecord(std::int32_t id, Stream::Record record)
{
    const auto index = static_cast<std::uint32_t>(parsed.records.size());
    const auto key = static_cast<std::size_t>(id);
    if (key <= stream.size()) {
        if (key >= parsed.denseIndex.size()) {
            parsed.denseIndex.resize(std::max(key + 1, parsed.denseIndex.size() * 2), 0);
        }
        if (parsed.denseIndex[key] != 0) {
            return Fail("object id " + std::to_string(id) + " is used twice");
        }
        // Stored one higher than the record's index, so that 0 can mean an unused id: the first
        // record, at index 0, is kept as 1.
        parsed.denseIndex[key] = index + 1;
    } else if (!parsed.sparseIndex.emplace(id, index).second) {
        return Fail("object id " + std::to_string(id) + " is used twice");
    }
    parsed.records.push_back(std::move(record));
    return true;
}

// Keeps the first message, so a failure reported further up cannot replace the cause. It returns
// false in each case, which lets the checks return its result directly.
bool StreamParser::CheckFail(std::string message)
{
    if (checkError.empty()) {
        checkError = std::move(message);
    }
    return false;
}

// Finds a record and marks it as reached. A string may be claimed repeatedly, but a class or an
// array only once, which rules out cycles and shared branches: without this the recursion in the
// checks and in TreeBuilder might not end. The pointer stays valid because the record table no
// longer grows at this stage.
const Stream::Record* StreamParser::Claim(std::int32_t id)
{
    const std::uint32_t index = parsed.IndexOf(id);
    if (index == Absent) {
        CheckFail("object " + std::to_string(id) + " is referenced but never written");
        return nullptr;
    }
    const Stream::Record& record = parsed.records[index];
    if (claimed[index] && !std::holds_alternative<TextRecord>(record)) {
        CheckFail("object " + std::to_string(id) + " is referenced more than once");
        return nullptr;
    }
    claimed[index] = true;
    return &record;
}

// The root is at depth 1 and each step to a member's or element's record adds one: an array held
// by the root is at 2 and the records in it at 3. The limit also bounds the recursion of
// TreeBuilder, which follows the same paths.
bool StreamParser::CheckClass(const ClassRecord& record, int depth)
{
    if (depth > limits.maxDepth) {
        return CheckFail("records nest deeper than " + std::to_string(limits.maxDepth));
    }
    const ClassInfo& info = parsed.Info(record);
    if (!ChargeTree(cost::TreeMembers(info.memberNames.size()))) {
        return false;
    }
    const std::span<const Slot> values = parsed.Slots(record);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A primitive keeps its value in the slot itself and a null has no target, so neither
        // leads to another record.
        if (values[i].ref == 0 || info.memberTypes[i].binary == BinaryType::Primitive) {
            continue;
        }
        if (!CheckMember(info.memberNames[i], info.memberTypes[i], values[i], depth)) {
            return false;
        }
    }
    return true;
}

bool StreamParser::CheckMember(std::string_view name, const MemberInfo& type, const Slot& slot, int depth)
{
    if (type.binary == BinaryType::Primitive || slot.ref == 0) {
        return true;
    }
    if (type.binary == BinaryType::String) {
        return CheckString(slot.ref);
    }
    const Stream::Record* target = Claim(slot.ref);
    if (target == nullptr) {
        return false;
    }
    const std::string wrongKind = "member '" + EscapeForLog(name) + "' refers to object " + std::to_string(slot.ref) +
                                  ", which is not the declared ";
    // An array of records is declared as a class whose name ends in "[]". "Item" must therefore
    // lead to a class record named "Item", and "Item[]" to an array whose element class is "Item".
    const bool arrayOfRecords = type.binary == BinaryType::Class && type.className.ends_with("[]");
    if (type.binary == BinaryType::SystemClass || (type.binary == BinaryType::Class && !arrayOfRecords)) {
        const auto* record = std::get_if<ClassRecord>(target);
        const bool wantSystem = type.binary == BinaryType::SystemClass;
        // The system flag is compared along with the name, so a system class cannot take the place
        // of a library's class of the same name. The libraries themselves are not compared.
        if (record == nullptr || parsed.Info(*record).systemClass != wantSystem ||
            parsed.Info(*record).name != type.className) {
            return CheckFail(wrongKind + "'" + EscapeForLog(type.className) + "'");
        }
        return CheckClass(*record, depth + 1);
    }
    const auto* array = std::get_if<ArrayRecord>(target);
    bool matches = false;
    if (array != nullptr) {
        switch (type.binary) {
        case BinaryType::StringArray:
            matches = array->kind == ArrayKind::String;
            break;
        case BinaryType::PrimitiveArray:
            matches = array->kind == ArrayKind::Primitive && array->primitive == type.primitive;
            break;
        // What is left here is a class name ending in "[]"; its last two characters are cut off
        // for the comparison.
        default:
            matches = array->kind == ArrayKind::Class &&
                      array->elementClass == type.className.substr(0, type.className.size() - 2);
            break;
        }
    }
    if (!matches) {
        return CheckFail(wrongKind + "array");
    }
    return CheckArray(*array, depth + 1);
}

bool StreamParser::CheckArray(const ArrayRecord& record, int depth)
{
    if (depth > limits.maxDepth) {
        return CheckFail("records nest deeper than " + std::to_string(limits.maxDepth));
    }
    // A primitive array has no ids to count, so its length follows from its bytes: 12 bytes of
    // Int32 are 3 elements.
    const std::size_t count =
        record.kind == ArrayKind::Primitive ? record.primitives.size() / PrimitiveSize(record.primitive) : record.count;
    if (!ChargeTree(cost::TreeElements(count))) {
        return false;
    }
    if (record.kind == ArrayKind::Primitive) {
        return true;
    }
    for (const std::int32_t id : parsed.Elements(record)) {
        if (id == 0) {
            continue;
        }
        const bool checked =
            record.kind == ArrayKind::String ? CheckString(id) : CheckRecordElement(id, record.elementClass, depth);
        if (!checked) {
            return false;
        }
    }
    return true;
}

// The record's class must equal the array's declared element class exactly, as must its being an
// ordinary class and not a system one. Nothing here knows about inheritance, so a record of a
// derived class is refused.
bool StreamParser::CheckRecordElement(std::int32_t id, std::string_view elementClass, int depth)
{
    const Stream::Record* target = Claim(id);
    if (target == nullptr) {
        return false;
    }
    const auto* record = std::get_if<ClassRecord>(target);
    if (record == nullptr || parsed.Info(*record).systemClass || parsed.Info(*record).name != elementClass) {
        return CheckFail("array element " + std::to_string(id) + " is not a '" + std::string(elementClass) +
                         "' record");
    }
    return CheckClass(*record, depth + 1);
}

bool StreamParser::CheckString(std::int32_t id)
{
    const Stream::Record* target = Claim(id);
    if (target == nullptr) {
        return false;
    }
    const auto* text = std::get_if<TextRecord>(target);
    if (text == nullptr) {
        return CheckFail("object " + std::to_string(id) + " is used as a string but is not one");
    }
    // A string is counted at each use, because the tree gets a copy for each: 1000 bytes
    // referenced three times add 3000. The total stays within the limit, so the subtraction cannot
    // wrap.
    if (text->text.size() > limits.maxTextBytes - textBytes) {
        return CheckFail("strings hold more than " + std::to_string(limits.maxTextBytes) + " bytes");
    }
    if (!ChargeTree(text->text.size())) {
        return false;
    }
    textBytes += text->text.size();
    return true;
}

std::uint32_t Stream::IndexOf(std::int32_t id) const
{
    const auto key = static_cast<std::size_t>(id);
    if (id > 0 && key < denseIndex.size()) {
        return denseIndex[key] == 0 ? Absent : denseIndex[key] - 1;
    }
    const auto found = sparseIndex.find(id);
    return found == sparseIndex.end() ? Absent : found->second;
}

// Only for ids that the checks have resolved: an absent id would index far outside the table.
const Stream::Record& Stream::At(std::int32_t id) const { return records[IndexOf(id)]; }

// Names, texts and primitive arrays in the result are views of `bytes`, so the caller has to keep
// those bytes alive and unchanged for as long as it uses the stream.
Result<Stream> Stream::Parse(std::span<const std::uint8_t> bytes, const Limits& limits)
{
    StreamParser parser(bytes, limits);
    return parser.Run();
}

namespace {

// Builds the record tree of a checked stream. Every record of a class shares the class's names.
class TreeBuilder {
public:
    // The entries follow the order of the class descriptions, so the index in a record's `info`
    // finds its names here too. The stream is kept by reference and has to outlive the builder.
    explicit TreeBuilder(const Stream& parsed) : stream(parsed)
    {
        for (const ClassInfo& info : parsed.ClassInfos()) {
            TreeClass& names = classes.emplace_back();
            names.name = info.name;
            names.memberNames.assign(info.memberNames.begin(), info.memberNames.end());
            for (const MemberInfo& type : info.memberTypes) {
                names.memberTypes.push_back({type.binary, type.primitive, SharedText(type.className)});
            }
        }
    }

    // Names, types and slots are matched by position, and the members keep the stream's order.
    // Values that are records lead back here through BuildMember or BuildArray, one level deeper
    // each time.
    Object Build(const ClassRecord& record) const
    {
        const ClassInfo& info = stream.Info(record);
        const TreeClass& names = classes[record.info];
        Object object;
        object.className = names.name;
        object.systemClass = info.systemClass;
        object.members.resize(info.memberNames.size());
        const std::span<const Slot> values = stream.Slots(record);
        for (std::size_t i = 0; i < values.size(); ++i) {
            Member& member = object.members[i];
            member.name = names.memberNames[i];
            member.type = names.memberTypes[i];
            member.value = BuildMember(member.type, values[i]);
        }
        return object;
    }

private:
    // A text is copied into a string of its own, even when several members share the record. Once
    // texts and classes are ruled out the target can only be an array, which is what std::get
    // expects.
    Value BuildMember(const MemberType& type, const Slot& slot) const
    {
        if (type.binary == BinaryType::Primitive) {
            return PrimitiveValue(type.primitive, slot.bits);
        }
        if (slot.ref == 0) {
            return {};
        }
        const Stream::Record& target = stream.At(slot.ref);
        if (const auto* text = std::get_if<TextRecord>(&target)) {
            return {std::string(text->text)};
        }
        if (const auto* record = std::get_if<ClassRecord>(&target)) {
            return {Build(*record)};
        }
        return {BuildArray(std::get<ArrayRecord>(target))};
    }

    Array BuildArray(const ArrayRecord& record) const
    {
        Array array;
        array.kind = record.kind;
        array.primitive = record.primitive;
        array.elementClass = record.elementClass;
        if (record.kind == ArrayKind::Primitive) {
            const std::size_t each = PrimitiveSize(record.primitive);
            const std::size_t count = record.primitives.size() / each;
            array.elements.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Element i starts at byte i times the element size: in an Int32 array, element 2
                // is read from bytes 8 to 11.
                array.elements.push_back(
                    PrimitiveValue(record.primitive, LittleEndian(record.primitives.subspan(i * each, each))));
            }
            return array;
        }
        const std::span<const std::int32_t> ids = stream.Elements(record);
        // Sizing the array first leaves its slots null, so null ids can simply be skipped and the
        // others keep their positions.
        array.elements.resize(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == 0) {
                continue;
            }
            const Stream::Record& target = stream.At(ids[i]);
            if (const auto* text = std::get_if<TextRecord>(&target)) {
                array.elements[i].data = std::string(text->text);
            } else {
                // The checks admit only strings and class records as elements of these arrays, so
                // a target that is not a text has to be a class record.
                array.elements[i].data = Build(std::get<ClassRecord>(target));
            }
        }
        return array;
    }

    // A class's names as the tree holds them, by class info.
    struct TreeClass {
        SharedText name;
        std::vector<SharedText> memberNames;
        std::vector<MemberType> memberTypes;
    };

    const Stream& stream;
    std::vector<TreeClass> classes;
};

} // namespace

Result<Object> Read(std::span<const std::uint8_t> bytes, const Limits& limits)
{
    Result<Stream> parsed = Stream::Parse(bytes, limits);
    if (!parsed) {
        return Result<Object>::Error(parsed.error());
    }
    // The builder refers to the parsed stream, which lives until this function returns. The parser
    // has already made sure that the root is a class record.
    return TreeBuilder(*parsed).Build(parsed->Root());
}

} // namespace facility::nrbf
