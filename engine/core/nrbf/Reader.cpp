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
#include "engine/core/nrbf/RecordKind.hpp"

namespace facility::nrbf {

namespace {

// Member names and types of a class, carried by its first record and shared by later ClassWithId records.
struct ClassInfo {
    SharedText name;
    bool systemClass = false;
    std::vector<SharedText> memberNames;
    std::vector<MemberType> memberTypes;
};

// A member value as parsed: a primitive's raw bits (its type is the member's), or the id of the object it
// refers to; 0 is null for a member that is not a primitive.
struct Slot {
    std::uint32_t bits = 0;
    std::int32_t ref = 0;
};

// Strings and primitive arrays stay in the stream's bytes until the tree is built.
struct StringRecord {
    std::string_view text;
};

struct ClassRecord {
    std::size_t info = 0;
    std::vector<Slot> values;
};

struct ArrayRecord {
    ArrayKind kind = ArrayKind::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    SharedText elementClass;
    std::span<const std::uint8_t> primitives; // the raw elements of a primitive array
    std::vector<std::int32_t> refs;           // string and record arrays; 0 is a null slot
};

struct Parsed {
    std::variant<StringRecord, ClassRecord, ArrayRecord> record;
    bool used = false;
};

std::string Hex(std::uint8_t byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[byte >> 4], digits[byte & 0x0F]};
}

bool IsKnownPrimitive(std::uint8_t code)
{
    return code == static_cast<std::uint8_t>(PrimitiveType::Boolean) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Int32) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Single);
}

std::size_t PrimitiveSize(PrimitiveType type) { return type == PrimitiveType::Boolean ? 1 : 4; }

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

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

// What one parsed record costs beyond its own contents: its entry in the id map.
constexpr std::size_t RecordCost = sizeof(Parsed) + 4 * sizeof(void*);

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const Limits& streamLimits)
        : stream(bytes), reader(bytes), limits(streamLimits),
          memoryBudget(std::max(streamLimits.minimumMemory, bytes.size() * streamLimits.memoryPerByte))
    {}

    Result<Object> Run();

private:
    bool ReadRecords();
    bool ReadHeader();
    bool ReadLibrary();
    bool ReadClass(bool systemClass);
    bool ReadClassWithId();
    bool ReadMemberTypes(ClassInfo& info);
    bool ReadMemberValues(const ClassInfo& info, std::vector<Slot>& values);
    bool ReadPrimitive(PrimitiveType type, std::uint32_t& out);
    bool ReadText(std::string_view& out);
    bool ReadName(SharedText& out);
    bool ReadStringObject(std::int32_t& id);
    bool ReadPrimitiveArray();
    bool ReadStringArray();
    bool ReadBinaryArray();
    bool ReadArrayElements(std::int32_t id, ArrayRecord array, std::size_t length);
    bool ReadId(std::int32_t& id, const char* what);
    bool ReadLength(std::size_t& length, std::size_t bytesEach, const char* what);
    bool ReadLibraryId();
    bool AddObject(std::int32_t id, Parsed record);
    bool Fail(const std::string& message);
    // Counts memory the reader is about to take, failing once the stream's budget is spent.
    bool Charge(std::size_t bytes);
    bool ChargeTree(std::size_t bytes);

    bool Resolve(ClassRecord& record, int depth, Object& out);
    bool ResolveMember(const SharedText& name, const MemberType& type, Slot& slot, int depth, Value& out);
    bool ResolveArray(ArrayRecord& record, int depth, Array& out);
    bool ResolveRecordElement(std::int32_t id, const SharedText& elementClass, int depth, Value& out);
    bool ResolveString(std::int32_t id, Value& out);
    Parsed* Claim(std::int32_t id);
    bool ResolveFail(std::string message);

    std::span<const std::uint8_t> stream;
    BinaryReader reader;
    const Limits& limits;
    std::size_t memoryBudget;
    std::size_t memoryUsed = 0;
    std::unordered_map<std::int32_t, Parsed> objects;
    std::unordered_set<std::int32_t> libraries;
    std::vector<ClassInfo> classInfos;
    std::unordered_map<std::int32_t, std::size_t> metadataById;
    std::int32_t rootId = 0;
    std::size_t arraySlots = 0;
    std::size_t textBytes = 0;
    std::string resolveError;
};

bool Parser::Fail(const std::string& message)
{
    return reader.Fail(message + " at byte " + std::to_string(reader.position()));
}

std::string MemoryRefusal(std::size_t budget, std::size_t streamBytes)
{
    return "a stream of " + std::to_string(streamBytes) + " bytes would need more than " + std::to_string(budget) +
           " bytes of memory";
}

bool Parser::Charge(std::size_t bytes)
{
    if (bytes > memoryBudget - memoryUsed) {
        return Fail(MemoryRefusal(memoryBudget, stream.size()));
    }
    memoryUsed += bytes;
    return true;
}

bool Parser::ChargeTree(std::size_t bytes)
{
    if (bytes > memoryBudget - memoryUsed) {
        return ResolveFail(MemoryRefusal(memoryBudget, stream.size()));
    }
    memoryUsed += bytes;
    return true;
}

Result<Object> Parser::Run()
{
    if (reader.remaining() > limits.maxBytes) {
        return Result<Object>::Error("stream of " + std::to_string(reader.remaining()) + " bytes is larger than " +
                                     std::to_string(limits.maxBytes));
    }
    if (!ReadRecords()) {
        return Result<Object>::Error(reader.error());
    }
    Parsed* root = Claim(rootId);
    auto* rootClass = root != nullptr ? std::get_if<ClassRecord>(&root->record) : nullptr;
    if (rootClass == nullptr) {
        return Result<Object>::Error(
            resolveError.empty() ? "root object " + std::to_string(rootId) + " is not a class record" : resolveError);
    }
    Object object;
    if (!Resolve(*rootClass, 1, object)) {
        return Result<Object>::Error(resolveError);
    }
    return object;
}

bool Parser::ReadRecords()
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

bool Parser::ReadHeader()
{
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!reader.ReadInt32(rootId) || !reader.ReadInt32(headerId) || !reader.ReadInt32(major) ||
        !reader.ReadInt32(minor)) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    return rootId > 0 || Fail("root id " + std::to_string(rootId) + " is not positive");
}

bool Parser::ReadLibrary()
{
    std::int32_t id = 0;
    std::string_view name;
    if (!ReadId(id, "library id") || !ReadText(name) || !Charge(RecordCost)) {
        return false;
    }
    // Library names and versions are never compared: any writer's name for the game's library will do.
    return libraries.insert(id).second || Fail("library id " + std::to_string(id) + " is used twice");
}

bool Parser::ReadLibraryId()
{
    std::int32_t id = 0;
    if (!reader.ReadInt32(id)) {
        return false;
    }
    return libraries.contains(id) || Fail("library " + std::to_string(id) + " was never declared");
}

bool Parser::ReadClass(bool systemClass)
{
    std::int32_t id = 0;
    ClassInfo info;
    info.systemClass = systemClass;
    std::size_t count = 0;
    if (!ReadId(id, "object id") || !ReadName(info.name) || !ReadLength(count, 2, "member count") ||
        !Charge(sizeof(ClassInfo) + count * (sizeof(SharedText) + sizeof(MemberType)))) {
        return false;
    }
    info.memberNames.resize(count);
    for (SharedText& name : info.memberNames) {
        if (!ReadName(name)) {
            return false;
        }
    }
    if (!ReadMemberTypes(info) || (!systemClass && !ReadLibraryId())) {
        return false;
    }
    ClassRecord record;
    record.info = classInfos.size();
    classInfos.push_back(std::move(info));
    metadataById[id] = record.info;
    if (!ReadMemberValues(classInfos[record.info], record.values)) {
        return false;
    }
    return AddObject(id, Parsed{std::move(record)});
}

bool Parser::ReadClassWithId()
{
    std::int32_t id = 0;
    std::int32_t metadataId = 0;
    if (!ReadId(id, "object id") || !reader.ReadInt32(metadataId)) {
        return false;
    }
    const auto found = metadataById.find(metadataId);
    if (found == metadataById.end()) {
        return Fail("object " + std::to_string(id) + " reuses the members of " + std::to_string(metadataId) +
                    ", which is not an earlier class record");
    }
    ClassRecord record;
    record.info = found->second;
    if (!ReadMemberValues(classInfos[record.info], record.values)) {
        return false;
    }
    return AddObject(id, Parsed{std::move(record)});
}

bool Parser::ReadMemberTypes(ClassInfo& info)
{
    info.memberTypes.resize(info.memberNames.size());
    for (MemberType& type : info.memberTypes) {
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
    for (MemberType& type : info.memberTypes) {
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

bool Parser::ReadMemberValues(const ClassInfo& info, std::vector<Slot>& values)
{
    if (!Charge(RecordCost + info.memberTypes.size() * sizeof(Slot))) {
        return false;
    }
    values.resize(info.memberTypes.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const MemberType& type = info.memberTypes[i];
        Slot& slot = values[i];
        if (type.binary == BinaryType::Primitive) {
            if (!ReadPrimitive(type.primitive, slot.bits)) {
                return false;
            }
            continue;
        }
        std::uint8_t kind = 0;
        if (!reader.ReadByte(kind)) {
            return false;
        }
        if (kind == static_cast<std::uint8_t>(RecordKind::ObjectNull)) {
            continue;
        }
        if (kind == static_cast<std::uint8_t>(RecordKind::MemberReference)) {
            if (!ReadId(slot.ref, "reference")) {
                return false;
            }
            continue;
        }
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

bool Parser::ReadPrimitive(PrimitiveType type, std::uint32_t& out)
{
    std::span<const std::uint8_t> raw;
    if (!reader.ReadBytes(PrimitiveSize(type), raw)) {
        return false;
    }
    out = LittleEndian(raw);
    return true;
}

// A string as a view of the stream's bytes: a LEB128 byte length, then UTF-8.
bool Parser::ReadText(std::string_view& out)
{
    std::uint32_t length = 0;
    std::span<const std::uint8_t> raw;
    if (!reader.ReadLeb128(length) || !reader.ReadBytes(length, raw)) {
        return false;
    }
    out = std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size());
    return IsValidUtf8(out) || Fail("string is not valid UTF-8");
}

// A class or member name, charged once: every record built from it shares it.
bool Parser::ReadName(SharedText& out)
{
    std::string_view text;
    if (!ReadText(text) || !Charge(sizeof(std::string) + 2 * sizeof(void*) + text.size())) {
        return false;
    }
    out = text;
    return true;
}

bool Parser::ReadStringObject(std::int32_t& id)
{
    std::string_view text;
    if (!ReadId(id, "string id") || !ReadText(text) || !Charge(RecordCost)) {
        return false;
    }
    return AddObject(id, Parsed{StringRecord{text}});
}

bool Parser::ReadPrimitiveArray()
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
    if (length < 0 || static_cast<std::size_t>(length) > reader.remaining() / each) {
        return Fail("primitive array of " + std::to_string(length) + " elements does not fit the bytes left");
    }
    if (static_cast<std::size_t>(length) > limits.maxArraySlots - arraySlots) {
        return Fail("arrays hold more than " + std::to_string(limits.maxArraySlots) + " slots");
    }
    arraySlots += static_cast<std::size_t>(length);
    if (!Charge(RecordCost) || !reader.ReadBytes(static_cast<std::size_t>(length) * each, array.primitives)) {
        return false;
    }
    return AddObject(id, Parsed{std::move(array)});
}

bool Parser::ReadStringArray()
{
    std::int32_t id = 0;
    std::size_t length = 0;
    if (!ReadId(id, "array id") || !ReadLength(length, 0, "array length")) {
        return false;
    }
    ArrayRecord array;
    array.kind = ArrayKind::String;
    return ReadArrayElements(id, std::move(array), length);
}

bool Parser::ReadBinaryArray()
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

bool Parser::ReadArrayElements(std::int32_t id, ArrayRecord array, std::size_t length)
{
    if (length > limits.maxArraySlots - arraySlots) {
        return Fail("arrays hold more than " + std::to_string(limits.maxArraySlots) + " slots");
    }
    arraySlots += length;
    // A run of nulls describes many slots in a few bytes, so the length is charged before anything is read.
    if (!Charge(RecordCost + length * sizeof(std::int32_t))) {
        return false;
    }
    array.refs.reserve(length);
    while (array.refs.size() < length) {
        const std::size_t left = length - array.refs.size();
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
        if (element != 0) {
            array.refs.push_back(element);
            continue;
        }
        if (nulls == 0 || nulls > left) {
            return Fail("run of nulls does not fit the " + std::to_string(left) + " slots left");
        }
        array.refs.insert(array.refs.end(), nulls, 0);
    }
    return AddObject(id, Parsed{std::move(array)});
}

bool Parser::ReadId(std::int32_t& id, const char* what)
{
    if (!reader.ReadInt32(id)) {
        return false;
    }
    return id > 0 || Fail(std::string(what) + " " + std::to_string(id) + " is not positive");
}

bool Parser::ReadLength(std::size_t& length, std::size_t bytesEach, const char* what)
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

bool Parser::AddObject(std::int32_t id, Parsed record)
{
    return objects.emplace(id, std::move(record)).second || Fail("object id " + std::to_string(id) + " is used twice");
}

bool Parser::ResolveFail(std::string message)
{
    if (resolveError.empty()) {
        resolveError = std::move(message);
    }
    return false;
}

Parsed* Parser::Claim(std::int32_t id)
{
    const auto found = objects.find(id);
    if (found == objects.end()) {
        ResolveFail("object " + std::to_string(id) + " is referenced but never written");
        return nullptr;
    }
    if (found->second.used && !std::holds_alternative<StringRecord>(found->second.record)) {
        ResolveFail("object " + std::to_string(id) + " is referenced more than once");
        return nullptr;
    }
    found->second.used = true;
    return &found->second;
}

bool Parser::Resolve(ClassRecord& record, int depth, Object& out)
{
    if (depth > limits.maxDepth) {
        return ResolveFail("records nest deeper than " + std::to_string(limits.maxDepth));
    }
    const ClassInfo& info = classInfos[record.info];
    if (!ChargeTree(info.memberNames.size() * sizeof(Member))) {
        return false;
    }
    out.className = info.name;
    out.systemClass = info.systemClass;
    out.members.resize(info.memberNames.size());
    for (std::size_t i = 0; i < out.members.size(); ++i) {
        Member& member = out.members[i];
        member.name = info.memberNames[i];
        member.type = info.memberTypes[i];
        if (!ResolveMember(member.name, member.type, record.values[i], depth, member.value)) {
            return false;
        }
    }
    return true;
}

bool Parser::ResolveMember(const SharedText& name, const MemberType& type, Slot& slot, int depth, Value& out)
{
    if (type.binary == BinaryType::Primitive) {
        out = PrimitiveValue(type.primitive, slot.bits);
        return true;
    }
    if (slot.ref == 0) {
        return true;
    }
    if (type.binary == BinaryType::String) {
        return ResolveString(slot.ref, out);
    }
    Parsed* target = Claim(slot.ref);
    if (target == nullptr) {
        return false;
    }
    const std::string wrongKind = "member '" + EscapeForLog(name) + "' refers to object " + std::to_string(slot.ref) +
                                  ", which is not the declared ";
    const bool arrayOfRecords = type.binary == BinaryType::Class && type.className.ends_with("[]");
    if (type.binary == BinaryType::SystemClass || (type.binary == BinaryType::Class && !arrayOfRecords)) {
        auto* record = std::get_if<ClassRecord>(&target->record);
        const bool wantSystem = type.binary == BinaryType::SystemClass;
        if (record == nullptr || classInfos[record->info].systemClass != wantSystem ||
            classInfos[record->info].name != type.className) {
            return ResolveFail(wrongKind + "'" + EscapeForLog(type.className) + "'");
        }
        Object object;
        if (!Resolve(*record, depth + 1, object)) {
            return false;
        }
        out.data = std::move(object);
        return true;
    }
    auto* array = std::get_if<ArrayRecord>(&target->record);
    bool matches = false;
    if (array != nullptr) {
        switch (type.binary) {
        case BinaryType::StringArray:
            matches = array->kind == ArrayKind::String;
            break;
        case BinaryType::PrimitiveArray:
            matches = array->kind == ArrayKind::Primitive && array->primitive == type.primitive;
            break;
        default:
            matches = array->kind == ArrayKind::Class &&
                      array->elementClass == std::string_view(type.className).substr(0, type.className.size() - 2);
            break;
        }
    }
    if (!matches) {
        return ResolveFail(wrongKind + "array");
    }
    Array resolved;
    if (!ResolveArray(*array, depth + 1, resolved)) {
        return false;
    }
    out.data = std::move(resolved);
    return true;
}

bool Parser::ResolveArray(ArrayRecord& record, int depth, Array& out)
{
    if (depth > limits.maxDepth) {
        return ResolveFail("records nest deeper than " + std::to_string(limits.maxDepth));
    }
    const std::size_t each = PrimitiveSize(record.primitive);
    const std::size_t count =
        record.kind == ArrayKind::Primitive ? record.primitives.size() / each : record.refs.size();
    if (!ChargeTree(count * sizeof(Value))) {
        return false;
    }
    out.kind = record.kind;
    out.primitive = record.primitive;
    out.elementClass = record.elementClass;
    if (record.kind == ArrayKind::Primitive) {
        out.elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            out.elements.push_back(
                PrimitiveValue(record.primitive, LittleEndian(record.primitives.subspan(i * each, each))));
        }
        return true;
    }
    out.elements.resize(record.refs.size());
    for (std::size_t i = 0; i < record.refs.size(); ++i) {
        const std::int32_t id = record.refs[i];
        if (id == 0) {
            continue;
        }
        const bool resolved = record.kind == ArrayKind::String
                                  ? ResolveString(id, out.elements[i])
                                  : ResolveRecordElement(id, record.elementClass, depth, out.elements[i]);
        if (!resolved) {
            return false;
        }
    }
    return true;
}

bool Parser::ResolveRecordElement(std::int32_t id, const SharedText& elementClass, int depth, Value& out)
{
    Parsed* target = Claim(id);
    if (target == nullptr) {
        return false;
    }
    auto* record = std::get_if<ClassRecord>(&target->record);
    if (record == nullptr || classInfos[record->info].systemClass || classInfos[record->info].name != elementClass) {
        return ResolveFail("array element " + std::to_string(id) + " is not a '" + elementClass + "' record");
    }
    Object object;
    if (!Resolve(*record, depth + 1, object)) {
        return false;
    }
    out.data = std::move(object);
    return true;
}

bool Parser::ResolveString(std::int32_t id, Value& out)
{
    Parsed* target = Claim(id);
    if (target == nullptr) {
        return false;
    }
    const auto* text = std::get_if<StringRecord>(&target->record);
    if (text == nullptr) {
        return ResolveFail("object " + std::to_string(id) + " is used as a string but is not one");
    }
    if (text->text.size() > limits.maxTextBytes - textBytes) {
        return ResolveFail("strings hold more than " + std::to_string(limits.maxTextBytes) + " bytes");
    }
    if (!ChargeTree(text->text.size())) {
        return false;
    }
    textBytes += text->text.size();
    out.data = std::string(text->text);
    return true;
}

} // namespace

Result<Object> Read(std::span<const std::uint8_t> bytes, const Limits& limits)
{
    Parser parser(bytes, limits);
    return parser.Run();
}

} // namespace facility::nrbf
