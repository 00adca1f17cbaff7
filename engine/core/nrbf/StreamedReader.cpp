/*
 * Decodes a stream straight into typed records in one forward pass, matching each record it meets
 * with a queue of references still waiting for theirs. `Run` queues the root, then `Drain` gives
 * each record to the decoder of the entry at `head`. Decoders write through that entry's target
 * and append the references they meet, so records must arrive in the order they were first
 * referenced. They share the class layouts, library ids, earlier strings and the running memory,
 * slot and text totals. The first failure ends the pass and can leave the target record partly
 * filled.
 */
#include "engine/core/nrbf/StreamedReader.hpp"

#include <algorithm>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/nrbf/List.hpp"
#include "engine/core/nrbf/ReadCosts.hpp"

namespace facility::nrbf {

namespace {

constexpr std::uint8_t Defined = 1;
constexpr std::uint8_t Referred = 2;

// Past these the stream is no saved game of ours; the checked reader takes it.
constexpr std::size_t MostClasses = 64;
constexpr std::size_t MostLibraries = 16;

// These are the primitive types that a `Declares` overload can match to a field, so a class using
// another one is refused while its layout is read.
bool IsKnownPrimitive(std::uint8_t code)
{
    return code == static_cast<std::uint8_t>(PrimitiveType::Boolean) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Int32) ||
           code == static_cast<std::uint8_t>(PrimitiveType::Single);
}

// The byte is cast before it is checked, so a code that names none of these kinds falls out of the
// switch and is refused.
bool IsKnownMemberType(std::uint8_t code)
{
    switch (static_cast<BinaryType>(code)) {
    case BinaryType::Primitive:
    case BinaryType::String:
    case BinaryType::SystemClass:
    case BinaryType::Class:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray:
        return true;
    }
    return false;
}

constexpr std::uint8_t Kind(RecordKind kind) { return static_cast<std::uint8_t>(kind); }

} // namespace

// Takes the texts that the quick path in `Text` passes over: long ones, ones with non-ASCII bytes
// and truncated ones. Each length byte gives seven bits, lowest first, and a set high bit means
// another follows: 0xAC 0x02 is 44 + (2 << 7) = 300. The fifth byte may hold only four bits, since
// 28 are already taken and the length has 32.
bool StreamedReader::Cursor::AnyText(std::string_view& out)
{
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
        std::uint8_t byte = 0;
        if (group == 5 || !Byte(byte) || (group == 4 && (byte & 0xF0U) != 0)) {
            return false;
        }
        length |= static_cast<std::uint32_t>(byte & 0x7FU) << (7 * group);
        if ((byte & 0x80U) == 0) {
            break;
        }
    }
    const std::uint8_t* bytes = nullptr;
    if (!Bytes(length, bytes)) {
        return false;
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes), length);
    return IsValidUtf8(out);
}

// The memory budget grows with the input but never drops below `minimumMemory`, so small streams
// still have room for their fixed costs.
StreamedReader::StreamedReader(std::span<const std::uint8_t> bytes, const Limits& streamLimits)
    : in(bytes), limits(streamLimits),
      memoryBudget(std::max(streamLimits.minimumMemory, bytes.size() * streamLimits.memoryPerByte))
{
    // An oversized input is swapped for an empty cursor, so `ReadHeader` fails on its first byte
    // and nothing is allocated for it.
    if (bytes.size() > limits.maxBytes) {
        in = Cursor({});
        return;
    }
    // A record takes five bytes at least, so ids as writers number them stay below this.
    ids.assign(bytes.size() / 4 + 16, 0);
    // Lists of records take one entry each, so the queue stays short.
    pending.reserve(64);
    // These two sizes are only estimates, and the vectors grow past them if needed. The size of
    // `ids` is different: it is a hard bound, and `Define` and `Refer` refuse an id beyond it.
    elementIds.reserve(bytes.size() / 64 + 8);
    strings.reserve(bytes.size() / 32 + 8);
}

// The header id is read only to move past it. The root id must be positive because it later
// indexes `ids`.
bool StreamedReader::ReadHeader()
{
    std::uint8_t kind = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    return in.Byte(kind) && kind == Kind(RecordKind::SerializedStreamHeader) && in.Int32(rootId) &&
           in.Int32(headerId) && in.Int32(major) && in.Int32(minor) && major == 1 && minor == 0 && rootId > 0;
}

// Entries are served first in, first out by moving `head`, and served ones stay in the vector. The
// end record counts only when no reference is still waiting and no byte follows it.
bool StreamedReader::Drain()
{
    std::uint8_t kind = 0;
    while (NextKind(kind)) {
        if (kind == Kind(RecordKind::MessageEnd)) {
            return head == pending.size() && in.Left() == 0;
        }
        // A record that nothing has referred to has no target to go to.
        if (head == pending.size()) {
            return false;
        }
        // This must be a copy: the decoder may append to `pending`, and a reallocation would leave
        // a reference into it dangling.
        const Pending next = pending[head++];
        // The root has depth 1. A list in it has depth 2, the list's item array 3 and the records
        // in that array 4, so one level of record lists uses three levels of the limit.
        if (next.depth > limits.maxDepth || !next.decode(*this, next, kind)) {
            return false;
        }
    }
    return false;
}

bool StreamedReader::ReadLibrary()
{
    std::int32_t id = 0;
    std::string_view name;
    if (!Id(id) || !in.Text(name) || !Charge(cost::Record) || libraries.size() == MostLibraries) {
        return false;
    }
    if (std::find(libraries.begin(), libraries.end(), id) != libraries.end()) {
        return false;
    }
    libraries.push_back(id);
    return true;
}

// The id must belong to a library record already read. `NextKind` consumes those ahead of the
// class record that needs them.
bool StreamedReader::ReadLibraryId()
{
    std::int32_t id = 0;
    return in.Int32(id) && std::find(libraries.begin(), libraries.end(), id) != libraries.end();
}

// Names are charged where a class is first described. Later ClassWithId records reuse the stored
// names and pay only `recordCost`.
bool StreamedReader::Name(std::string_view& out) { return in.Text(out) && Charge(cost::Name(out.size())); }

// The binary search relies on `strings` being sorted by id, which `InlineString` keeps true by
// refusing an id not above the last one. The text is counted again at each use: a 10-byte string
// given inline and referred to twice adds 30 to `textBytes`.
bool StreamedReader::EarlierString(std::int32_t id, std::string_view& out)
{
    const auto found = std::lower_bound(strings.begin(), strings.end(), id,
                                        [](const auto& string, std::int32_t key) { return string.first < key; });
    if (found == strings.end() || found->first != id) {
        return false;
    }
    out = found->second;
    return UseText(out);
}

// A null leaves the target untouched, so a fresh optional stays without a value. `Refer` refuses
// an id already referred to or defined, which rules out shared objects, cycles and references back
// to an earlier record.
bool StreamedReader::ReadReference(void* target, DecodeFn decode, int depth, std::string_view expectedClass)
{
    std::uint8_t kind = 0;
    if (!in.Byte(kind)) {
        return false;
    }
    if (kind == Kind(RecordKind::ObjectNull)) {
        return true;
    }
    std::int32_t id = 0;
    if (kind != Kind(RecordKind::MemberReference) || !Id(id) || !Refer(id)) {
        return false;
    }
    // The raw target pointer is used only when this entry's turn comes, so the record holding the
    // field must not move before then. For records in a list, the room reserved in
    // `DecodeRecordListItems` ensures that.
    pending.push_back(Pending{id, depth + 1, 0, target, decode, expectedClass});
    return true;
}

// `ReadClassHead` calls this only when `lastMeta` is a different class, so a run of records of one
// class needs no search.
bool StreamedReader::FindMeta(std::int32_t metadataId)
{
    const auto found =
        std::find_if(metas.begin(), metas.end(), [&](const ClassMeta& info) { return info.objectId == metadataId; });
    if (found == metas.end()) {
        return false;
    }
    lastMeta = static_cast<std::uint32_t>(found - metas.begin());
    return true;
}

// The layout comes in columns: the class name and member count, then every member name, every type
// code, the extra details of the types that have any, and last the library id of a class that is
// not a system class.
bool StreamedReader::ReadClassMeta(std::int32_t id, bool systemClass, std::uint32_t& meta)
{
    ClassMeta info;
    info.objectId = id;
    info.systemClass = systemClass;
    std::int32_t count = 0;
    // Each member needs at least two bytes, one for its name's length and one for its type code,
    // so 100 bytes left allow at most 50 members. Checking this before the resizes keeps a false
    // count from causing a huge allocation.
    if (metas.size() == MostClasses || !Name(info.name) || !in.Int32(count) || count < 0 ||
        static_cast<std::size_t>(count) > in.Left() / 2 || !Charge(cost::ClassInfo(static_cast<std::size_t>(count)))) {
        return false;
    }
    info.memberNames.resize(static_cast<std::size_t>(count));
    info.memberTypes.resize(static_cast<std::size_t>(count));
    for (std::string_view& name : info.memberNames) {
        if (!Name(name)) {
            return false;
        }
    }
    for (MemberInfo& type : info.memberTypes) {
        std::uint8_t code = 0;
        if (!in.Byte(code) || !IsKnownMemberType(code)) {
            return false;
        }
        type.binary = static_cast<BinaryType>(code);
    }
    for (MemberInfo& type : info.memberTypes) {
        // String and string array members carry no further details, so nothing is read for them
        // here.
        if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
            std::uint8_t code = 0;
            if (!in.Byte(code) || !IsKnownPrimitive(code)) {
                return false;
            }
            type.primitive = static_cast<PrimitiveType>(code);
        } else if (type.binary == BinaryType::SystemClass || type.binary == BinaryType::Class) {
            if (!Name(type.className) || (type.binary == BinaryType::Class && !ReadLibraryId())) {
                return false;
            }
        }
    }
    if (!systemClass && !ReadLibraryId()) {
        return false;
    }
    const auto members = static_cast<std::size_t>(count);
    // Worked out once here, then charged by `ReadClassHead` for each record of the class, this
    // first one included.
    info.recordCost = cost::MemberValues(members) + cost::TreeMembers(members);
    // Callers get an index rather than a pointer, because `metas` may reallocate as later classes
    // are added.
    meta = static_cast<std::uint32_t>(metas.size());
    lastMeta = meta;
    metas.push_back(std::move(info));
    return true;
}

// The class name must equal the one the referring member declared and also name the wanted element
// type. The comma after the element class makes the match exact: `System.StringX` does not pass
// for `System.String`. The size comparison keeps that index within the name.
bool StreamedReader::IsList(const ClassMeta& info, const Pending& next, std::string_view elementClass, BinaryType items,
                            std::string_view itemsClass) const
{
    const std::string_view name = info.name;
    const bool named = name.size() > ListClassPrefix.size() + elementClass.size() &&
                       name.starts_with(ListClassPrefix) &&
                       name.substr(ListClassPrefix.size()).starts_with(elementClass) &&
                       name[ListClassPrefix.size() + elementClass.size()] == ',';
    // The member count has to be settled here, before the fixed indexes below are used.
    if (!info.systemClass || name != next.expectedClass || !named || info.memberNames.size() != 3) {
        return false;
    }
    return info.memberNames[0] == "_items" && info.memberNames[1] == "_size" && info.memberNames[2] == "_version" &&
           info.memberTypes[0].binary == items && info.memberTypes[0].className == itemsClass &&
           IsPrimitive(info.memberTypes[1], PrimitiveType::Int32) &&
           IsPrimitive(info.memberTypes[2], PrimitiveType::Int32);
}

// `_items` must be a real reference, as a null is refused. `_size` is not judged here: it travels
// in the queued entry's `count`, and the item decoder compares it with the array's length.
// `_version` is read and dropped.
bool StreamedReader::ReadListValues(const Pending& next, DecodeFn items, std::string_view elementClass)
{
    std::uint8_t kind = 0;
    std::int32_t id = 0;
    std::int32_t size = 0;
    std::int32_t version = 0;
    if (!in.Byte(kind) || kind != Kind(RecordKind::MemberReference) || !Id(id) || !Refer(id) || !in.Int32(size) ||
        !in.Int32(version)) {
        return false;
    }
    pending.push_back(Pending{id, next.depth + 1, size, next.target, items, elementClass});
    return true;
}

// Comparing the id with the waiting entry's id is what enforces the order of first reference for
// arrays, as `ReadClassHead` does for classes.
bool StreamedReader::ReadArrayHead(const Pending& next, std::uint8_t kind, RecordKind expected)
{
    std::int32_t id = 0;
    return kind == Kind(expected) && Id(id) && id == next.id && Define(id);
}

// Subtracting from the limit avoids overflow, as `arraySlots` never exceeds it: with a limit of
// 1000 and 900 used, 100 passes and 101 fails. The declared length is charged, so slots filled by
// a short run of nulls cost as much as written ones.
bool StreamedReader::ChargeArray(std::size_t length)
{
    if (length > limits.maxArraySlots - arraySlots) {
        return false;
    }
    arraySlots += length;
    return Charge(cost::ArraySlots(length)) && Charge(cost::TreeElements(length));
}

// The chain reads the fields in stream order, so its conditions cannot be rearranged. The length
// is known to be non-negative before it is converted for the charge.
bool StreamedReader::ReadRecordArrayShape(std::string_view elementClass, std::int32_t& length)
{
    std::uint8_t shape = 0;
    std::int32_t rank = 0;
    std::uint8_t elementType = 0;
    std::string_view name;
    return in.Byte(shape) && shape == SingleArrayType && in.Int32(rank) && rank == 1 && in.Int32(length) &&
           length >= 0 && in.Byte(elementType) && elementType == static_cast<std::uint8_t>(BinaryType::Class) &&
           Name(name) && ReadLibraryId() && name == elementClass && ChargeArray(static_cast<std::size_t>(length));
}

// A list of 5 in an array of 8 leaves 3 slots, which may come as one run of three or as several
// shorter ones. A reference leaves `nulls` at 0 and is refused, and no slots means nothing is
// read.
bool StreamedReader::ReadNullSlots(std::size_t slots)
{
    for (std::size_t slot = 0; slot < slots;) {
        std::string_view text;
        std::int32_t reference = 0;
        std::size_t nulls = 0;
        if (!ReadSlot(false, slots - slot, text, reference, nulls) || nulls == 0) {
            return false;
        }
        slot += nulls;
    }
    return true;
}

// Callers must pass `nulls` as 0: it stays 0 for a string or reference, which is how they tell one
// from a run of nulls. With `textAllowed` a reference is resolved to its text at once, otherwise
// only its id is returned.
bool StreamedReader::ReadSlot(bool textAllowed, std::size_t left, std::string_view& text, std::int32_t& reference,
                              std::size_t& nulls)
{
    std::uint8_t kind = 0;
    if (!in.Byte(kind)) {
        return false;
    }
    switch (static_cast<RecordKind>(kind)) {
    case RecordKind::ObjectNull:
        nulls = 1;
        break;
    case RecordKind::ObjectNullMultiple256: {
        std::uint8_t count = 0;
        if (!in.Byte(count)) {
            return false;
        }
        nulls = count;
        break;
    }
    case RecordKind::ObjectNullMultiple: {
        std::int32_t count = 0;
        if (!in.Int32(count)) {
            return false;
        }
        // A negative count becomes 0 and fails the final check instead of turning into a huge
        // unsigned number.
        nulls = count > 0 ? static_cast<std::size_t>(count) : 0;
        break;
    }
    case RecordKind::MemberReference:
        if (textAllowed) {
            return TextAfter(kind, text);
        }
        return Id(reference);
    case RecordKind::BinaryObjectString:
        return textAllowed && TextAfter(kind, text);
    default:
        return false;
    }
    // Refusing empty runs means each successful call moves the caller's loop forward, and the
    // upper bound stops a run from passing the end of the array.
    return nulls > 0 && nulls <= left;
}

// The length is checked against the bytes left and the limits before the vector is made, so a
// false length allocates nothing. That bound also keeps `4 * count` from overflowing.
bool StreamedReader::DecodeFloats(StreamedReader& reader, const Pending& next, std::uint8_t kind)
{
    std::int32_t length = 0;
    std::uint8_t code = 0;
    const std::uint8_t* bytes = nullptr;
    if (!reader.ReadArrayHead(next, kind, RecordKind::ArraySinglePrimitive) || !reader.in.Int32(length) ||
        !reader.in.Byte(code) || code != static_cast<std::uint8_t>(PrimitiveType::Single) || length < 0 ||
        static_cast<std::size_t>(length) > reader.in.Left() / 4) {
        return false;
    }
    const auto count = static_cast<std::size_t>(length);
    // Raw elements are charged as one record plus their tree elements, not through `ChargeArray`,
    // so the slot limit is checked and updated here.
    if (count > reader.limits.maxArraySlots - reader.arraySlots || !reader.Charge(cost::Record) ||
        !reader.Charge(cost::TreeElements(count)) || !reader.in.Bytes(4 * count, bytes)) {
        return false;
    }
    reader.arraySlots += count;
    std::vector<float>& values = static_cast<std::optional<std::vector<float>>*>(next.target)->emplace(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes + 4 * i;
        // Assembling the bytes by shifts gives the same value on any host byte order: 00 00 80 3F
        // becomes 0x3F800000, which is 1.0.
        values[i] =
            std::bit_cast<float>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                 static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
    }
    return true;
}

// Works like `DecodeFloats` with one byte per element. The values are set one by one because
// `std::vector<bool>` has no plain array of bools to copy into.
bool StreamedReader::DecodeBools(StreamedReader& reader, const Pending& next, std::uint8_t kind)
{
    std::int32_t length = 0;
    std::uint8_t code = 0;
    const std::uint8_t* bytes = nullptr;
    if (!reader.ReadArrayHead(next, kind, RecordKind::ArraySinglePrimitive) || !reader.in.Int32(length) ||
        !reader.in.Byte(code) || code != static_cast<std::uint8_t>(PrimitiveType::Boolean) || length < 0 ||
        static_cast<std::size_t>(length) > reader.in.Left()) {
        return false;
    }
    const auto count = static_cast<std::size_t>(length);
    if (count > reader.limits.maxArraySlots - reader.arraySlots || !reader.Charge(cost::Record) ||
        !reader.Charge(cost::TreeElements(count)) || !reader.in.Bytes(count, bytes)) {
        return false;
    }
    reader.arraySlots += count;
    std::vector<bool>& values = static_cast<std::optional<std::vector<bool>>*>(next.target)->emplace(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = bytes[i] != 0;
    }
    return true;
}

// Nulls are kept as empty optionals so that each text stays at its index: a string, a run of three
// nulls and a string give five entries.
bool StreamedReader::DecodeTexts(StreamedReader& reader, const Pending& next, std::uint8_t kind)
{
    std::int32_t length = 0;
    if (!reader.ReadArrayHead(next, kind, RecordKind::ArraySingleString) || !reader.in.Int32(length) || length < 0 ||
        !reader.ChargeArray(static_cast<std::size_t>(length))) {
        return false;
    }
    const auto count = static_cast<std::size_t>(length);
    // A slot takes a byte at least, unless a run of nulls covers it.
    Texts& texts = static_cast<std::optional<Texts>*>(next.target)->emplace();
    texts.reserve(std::min(count, reader.in.Left()));
    while (texts.size() < count) {
        std::string_view text;
        std::int32_t reference = 0;
        std::size_t nulls = 0;
        if (!reader.ReadSlot(true, count - texts.size(), text, reference, nulls)) {
            return false;
        }
        if (nulls == 0) {
            texts.emplace_back(text);
        } else {
            texts.insert(texts.end(), nulls, std::nullopt);
        }
    }
    return true;
}

bool StreamedReader::DecodeTextList(StreamedReader& reader, const Pending& next, std::uint8_t kind)
{
    std::uint32_t meta = 0;
    if (!reader.ReadClassHead(next.id, kind, meta) ||
        !reader.IsList(reader.metas[meta], next, "System.String", BinaryType::StringArray, {})) {
        return false;
    }
    // The vector must exist before the items are queued, since `DecodeTextListItems` dereferences
    // the optional. It also keeps an empty list distinct from a null one.
    static_cast<std::optional<std::vector<std::string>>*>(next.target)->emplace();
    return reader.ReadListValues(next, &DecodeTextListItems, "System.String");
}

// Here `next.count` is the list's `_size` and `length` the size of its backing array, which may be
// larger. With 3 and 4, three texts are kept and the fourth slot is read only to get past it.
bool StreamedReader::DecodeTextListItems(StreamedReader& reader, const Pending& next, std::uint8_t kind)
{
    std::int32_t length = 0;
    if (!reader.ReadArrayHead(next, kind, RecordKind::ArraySingleString) || !reader.in.Int32(length) || length < 0 ||
        next.count < 0 || next.count > length || !reader.ChargeArray(static_cast<std::size_t>(length))) {
        return false;
    }
    const auto count = static_cast<std::size_t>(next.count);
    std::vector<std::string>& texts = **static_cast<std::optional<std::vector<std::string>>*>(next.target);
    texts.reserve(std::min(count, reader.in.Left()));
    for (auto slot = std::size_t{0}; slot < static_cast<std::size_t>(length);) {
        std::string_view text;
        std::int32_t reference = 0;
        std::size_t nulls = 0;
        if (!reader.ReadSlot(true, static_cast<std::size_t>(length) - slot, text, reference, nulls)) {
            return false;
        }
        // A null entry among the list's elements is the checked reader's to report.
        if (nulls != 0 && slot < count) {
            return false;
        }
        // A text beyond the list's size is dropped, but reading it still checks it, charges it and
        // records an inline string's id for later references.
        if (nulls == 0 && slot < count) {
            texts.emplace_back(text);
        }
        slot += nulls == 0 ? 1 : nulls;
    }
    return true;
}

} // namespace facility::nrbf
