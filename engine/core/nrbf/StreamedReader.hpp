#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/nrbf/ReadCosts.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/RecordKind.hpp"
#include "engine/core/nrbf/Stream.hpp"
#include "engine/core/nrbf/TypedWriter.hpp"

namespace facility::nrbf {

// Reads a record straight from the bytes in one pass, for streams laid out as our writer and the runtime's
// formatter lay them out: every record but a library comes in the order it was first referenced, members in the
// record's field order with their declared types, strings inline or referring back to an earlier string, lists
// without null entries. Every check and charge of the checked stream (`Stream::Parse`) and of `TypedReader` is
// made on the way, with the same limits and costs. Whatever this reader does not take it leaves alone (`Run`
// answers false, with no reason): the caller reads that stream through `Stream` and `TypedReader`, which accept
// any conforming writer's layout and say what is wrong with a broken one. So a stream read here is one those read
// to the same record.
class StreamedReader {
public:
    StreamedReader(std::span<const std::uint8_t> bytes, const Limits& limits);

    template <SavedRecord R>
    bool Run(R& record)
    {
        if (!ReadHeader()) {
            return false;
        }
        pending.push_back(Pending{rootId, 1, 0, &record, &DecodeRecord<R>, {}});
        return Drain();
    }

private:
    using Texts = std::vector<std::optional<std::string>>;
    using MemberInfo = Stream::MemberInfo;

    // What the stream has said of an id: defined by a record, referred to by a member or an element.
    static constexpr std::uint8_t Defined = 1;
    static constexpr std::uint8_t Referred = 2;
    static constexpr std::uint8_t Kind(RecordKind kind) { return static_cast<std::uint8_t>(kind); }

    // A record referred to and not yet read: where it goes and how to read it.
    struct Pending;
    using DecodeFn = bool (*)(StreamedReader&, const Pending&, std::uint8_t kind);
    struct Pending {
        std::int32_t id = 0;
        int depth = 0;
        std::int32_t count = 0; // the items of a list, and the records of a list: the list's element count
        void* target = nullptr;
        DecodeFn decode = nullptr;
        std::string_view expectedClass; // a list: the member's declared class
        std::size_t firstElement = 0;   // the records of a list: where their ids start in `elementIds`
    };

    // Member names and types of a class, from its first record.
    struct ClassMeta {
        std::int32_t objectId = 0;
        std::string_view name;
        bool systemClass = false;
        std::vector<std::string_view> memberNames;
        std::vector<MemberInfo> memberTypes;
        std::size_t recordCost = 0; // what each record of the class is charged
        // Whether the class is the record type `fitsFor` names, its members that type's fields in order.
        const void* fitsFor = nullptr;
        bool fits = false;
    };

    // One address per record type, to remember which type a class was checked against.
    template <SavedRecord R>
    static constexpr char TypeKey = 0;

    // The bytes left, read little-endian; every read checks what is left.
    class Cursor {
    public:
        explicit Cursor(std::span<const std::uint8_t> bytes) : at(bytes.data()), end(bytes.data() + bytes.size()) {}
        bool Byte(std::uint8_t& out)
        {
            if (at == end) {
                return false;
            }
            out = *at++;
            return true;
        }
        bool UInt32(std::uint32_t& out)
        {
            if (end - at < 4) {
                return false;
            }
            out = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                  static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
            at += 4;
            return true;
        }
        bool Int32(std::int32_t& out)
        {
            std::uint32_t bits = 0;
            if (!UInt32(bits)) {
                return false;
            }
            out = static_cast<std::int32_t>(bits);
            return true;
        }
        bool Bytes(std::size_t count, const std::uint8_t*& out)
        {
            if (static_cast<std::size_t>(end - at) < count) {
                return false;
            }
            out = at;
            at += count;
            return true;
        }
        // A LEB128 byte length of at most five groups, then UTF-8, as the checked reader takes a text.
        bool Text(std::string_view& out)
        {
            // Most texts are short ASCII: a length of one byte and no byte with its high bit set.
            if (at != end && *at < 0x80 && static_cast<std::size_t>(end - at) > *at && IsAscii(at + 1, *at)) {
                out = std::string_view(reinterpret_cast<const char*>(at + 1), *at);
                at += 1 + *at;
                return true;
            }
            return AnyText(out);
        }
        [[nodiscard]] std::size_t Left() const { return static_cast<std::size_t>(end - at); }

    private:
        bool AnyText(std::string_view& out);
        // Whether no byte has its high bit set, a few words at a time: the last word overlaps the ones before it.
        static bool IsAscii(const std::uint8_t* bytes, std::size_t length)
        {
            if (length < 8) {
                std::uint32_t bits = 0;
                if (length >= 4) {
                    bits = Load<std::uint32_t>(bytes) | Load<std::uint32_t>(bytes + length - 4);
                } else {
                    for (std::size_t i = 0; i < length; ++i) {
                        bits |= bytes[i];
                    }
                }
                return (bits & 0x80808080U) == 0;
            }
            std::uint64_t bits = Load<std::uint64_t>(bytes + length - 8);
            for (std::size_t i = 0; i + 8 <= length; i += 8) {
                bits |= Load<std::uint64_t>(bytes + i);
            }
            return (bits & 0x8080808080808080ULL) == 0;
        }
        template <typename T>
        static T Load(const std::uint8_t* bytes)
        {
            T value = 0;
            std::memcpy(&value, bytes, sizeof(T));
            return value;
        }

        const std::uint8_t* at;
        const std::uint8_t* end;
    };

    bool ReadHeader();
    bool Drain();
    // The kind of the next record, past any library records.
    bool NextKind(std::uint8_t& kind);
    bool ReadLibrary();
    bool ReadLibraryId();
    bool Id(std::int32_t& id);
    bool Name(std::string_view& out);
    bool Define(std::int32_t id);
    bool Refer(std::int32_t id);
    bool Charge(std::size_t bytes);
    bool UseText(std::string_view text);
    bool InlineString(std::string_view& out);
    bool EarlierString(std::int32_t id, std::string_view& out);
    // A text member or element after its record kind: an inline string or a reference back to one.
    bool TextAfter(std::uint8_t kind, std::string_view& out);
    // A class record expected to have `expectedId`: its id, then its class's members, new or shared with an earlier
    // record.
    bool ReadClassHead(std::int32_t expectedId, std::uint8_t kind, std::uint32_t& meta);
    bool ReadClassMeta(std::int32_t id, bool systemClass, std::uint32_t& meta);
    // Makes the class described by record `metadataId` the last one met.
    bool FindMeta(std::int32_t metadataId);
    bool ReadArrayHead(const Pending& next, std::uint8_t kind, RecordKind expected);
    bool ChargeArray(std::size_t length);
    // The list class a list member declares, holding `elementClass` elements in an `_items` array of `items` type.
    bool IsList(const ClassMeta& info, const Pending& next, std::string_view elementClass, BinaryType items,
                std::string_view itemsClass) const;
    // A list's members after its class: `_items` (queued with its element count), `_size` and `_version`.
    bool ReadListValues(const Pending& next, DecodeFn items, std::string_view elementClass);
    bool ReadReference(void* target, DecodeFn decode, int depth, std::string_view expectedClass = {});
    // A run of array slots: a reference or a string is one slot, a null record many.
    bool ReadSlot(bool textAllowed, std::size_t left, std::string_view& text, std::int32_t& reference,
                  std::size_t& nulls);

    static bool Declares(const MemberInfo& type, std::int32_t) { return IsPrimitive(type, PrimitiveType::Int32); }
    static bool Declares(const MemberInfo& type, float) { return IsPrimitive(type, PrimitiveType::Single); }
    static bool Declares(const MemberInfo& type, bool) { return IsPrimitive(type, PrimitiveType::Boolean); }
    static bool Declares(const MemberInfo& type, const std::optional<std::string>&)
    {
        return type.binary == BinaryType::String;
    }
    static bool Declares(const MemberInfo& type, const std::optional<std::vector<float>>&)
    {
        return type.binary == BinaryType::PrimitiveArray && type.primitive == PrimitiveType::Single;
    }
    static bool Declares(const MemberInfo& type, const std::optional<std::vector<bool>>&)
    {
        return type.binary == BinaryType::PrimitiveArray && type.primitive == PrimitiveType::Boolean;
    }
    static bool Declares(const MemberInfo& type, const std::optional<Texts>&)
    {
        return type.binary == BinaryType::StringArray;
    }
    template <typename Element>
    static bool Declares(const MemberInfo& type, const std::optional<std::vector<Element>>&)
    {
        return type.binary == BinaryType::SystemClass;
    }
    static bool IsPrimitive(const MemberInfo& type, PrimitiveType primitive)
    {
        return type.binary == BinaryType::Primitive && type.primitive == primitive;
    }

    // Whether a class is record type R with its fields in order, checked once per class and type.
    template <SavedRecord R>
    static bool Fits(ClassMeta& info)
    {
        if (info.fitsFor != &TypeKey<R>) {
            info.fitsFor = &TypeKey<R>;
            info.fits = !info.systemClass && info.name == R::className && MembersAre<R>(info);
        }
        return info.fits;
    }

    template <SavedRecord R>
    static bool MembersAre(const ClassMeta& info)
    {
        std::size_t member = 0;
        bool fits = true;
        const R probe{};
        VisitFields(probe, [&](std::string_view name, const auto& field) {
            fits = fits && member < info.memberNames.size() && info.memberNames[member] == name &&
                   Declares(info.memberTypes[member], field);
            ++member;
        });
        return fits && member == info.memberNames.size();
    }

    // A record of type R with the id its referrer gave, its members found by their place in its checked class.
    // Flattened so that the record's field visit is inlined around the cursor instead of reaching it through the
    // visitor once a field.
    template <SavedRecord R>
    [[gnu::flatten]] bool ReadRecord(std::int32_t id, int depth, R& record, std::uint8_t kind)
    {
        std::uint32_t meta = 0;
        if (!ReadClassHead(id, kind, meta) || !Fits<R>(metas[meta])) {
            return false;
        }
        const MemberInfo* type = metas[meta].memberTypes.data();
        bool read = true;
        VisitFields(record, [&](std::string_view, auto& field) {
            read = read && ReadValue(field, *type, depth);
            ++type;
        });
        return read;
    }

    template <SavedRecord R>
    static bool DecodeRecord(StreamedReader& reader, const Pending& next, std::uint8_t kind)
    {
        return reader.ReadRecord(next.id, next.depth, *static_cast<R*>(next.target), kind);
    }

    // The records of a list, which follow one another in the stream as their references do in the list.
    template <SavedRecord R>
    static bool DecodeRecords(StreamedReader& reader, const Pending& next, std::uint8_t kind)
    {
        std::vector<R>& records = **static_cast<std::optional<std::vector<R>>*>(next.target);
        for (auto element = std::size_t{0}; element < static_cast<std::size_t>(next.count); ++element) {
            if (element > 0 && !reader.NextKind(kind)) {
                return false;
            }
            const std::int32_t id = reader.elementIds[next.firstElement + element];
            if (!reader.ReadRecord(id, next.depth, records.emplace_back(), kind)) {
                return false;
            }
        }
        return true;
    }

    bool ReadValue(std::int32_t& out, const MemberInfo&, int) { return in.Int32(out); }
    bool ReadValue(float& out, const MemberInfo&, int)
    {
        std::uint32_t bits = 0;
        if (!in.UInt32(bits)) {
            return false;
        }
        out = std::bit_cast<float>(bits);
        return true;
    }
    bool ReadValue(bool& out, const MemberInfo&, int)
    {
        std::uint8_t flag = 0;
        if (!in.Byte(flag)) {
            return false;
        }
        out = flag != 0; // any non-zero byte is true
        return true;
    }
    bool ReadValue(std::optional<std::string>& out, const MemberInfo&, int);
    bool ReadValue(std::optional<std::vector<float>>& out, const MemberInfo&, int depth)
    {
        return ReadReference(&out, &DecodeFloats, depth);
    }
    bool ReadValue(std::optional<std::vector<bool>>& out, const MemberInfo&, int depth)
    {
        return ReadReference(&out, &DecodeBools, depth);
    }
    bool ReadValue(std::optional<Texts>& out, const MemberInfo&, int depth)
    {
        return ReadReference(&out, &DecodeTexts, depth);
    }
    bool ReadValue(std::optional<std::vector<std::string>>& out, const MemberInfo& type, int depth)
    {
        return ReadReference(&out, &DecodeTextList, depth, type.className);
    }
    template <SavedRecord R>
    bool ReadValue(std::optional<std::vector<R>>& out, const MemberInfo& type, int depth)
    {
        return ReadReference(&out, &DecodeRecordList<R>, depth, type.className);
    }

    static bool DecodeFloats(StreamedReader& reader, const Pending& next, std::uint8_t kind);
    static bool DecodeBools(StreamedReader& reader, const Pending& next, std::uint8_t kind);
    static bool DecodeTexts(StreamedReader& reader, const Pending& next, std::uint8_t kind);
    static bool DecodeTextList(StreamedReader& reader, const Pending& next, std::uint8_t kind);
    static bool DecodeTextListItems(StreamedReader& reader, const Pending& next, std::uint8_t kind);

    template <SavedRecord R>
    static bool DecodeRecordList(StreamedReader& reader, const Pending& next, std::uint8_t kind)
    {
        std::uint32_t meta = 0;
        if (!reader.ReadClassHead(next.id, kind, meta)) {
            return false;
        }
        const std::string itemsClass = std::string(R::className) + "[]";
        if (!reader.IsList(reader.metas[meta], next, R::className, BinaryType::Class, itemsClass)) {
            return false;
        }
        static_cast<std::optional<std::vector<R>>*>(next.target)->emplace();
        return reader.ReadListValues(next, &DecodeRecordListItems<R>, R::className);
    }

    template <SavedRecord R>
    static bool DecodeRecordListItems(StreamedReader& reader, const Pending& next, std::uint8_t kind)
    {
        if (!reader.ReadArrayHead(next, kind, RecordKind::BinaryArray)) {
            return false;
        }
        std::int32_t length = 0;
        if (!reader.ReadRecordArrayShape(R::className, length)) {
            return false;
        }
        // Each element of the list is a reference of five bytes, so the bytes left bound what is reserved.
        const auto count = static_cast<std::size_t>(next.count);
        if (next.count < 0 || next.count > length || count > reader.in.Left() / 5) {
            return false;
        }
        // The list's elements come first, every one a reference; nulls fill the rest of the array. The records
        // are made as they are read, in the room reserved here.
        (*static_cast<std::optional<std::vector<R>>*>(next.target))->reserve(count);
        const std::size_t firstElement = reader.elementIds.size();
        for (std::size_t element = 0; element < count; ++element) {
            std::int32_t reference = 0;
            if (!reader.ElementReference(reference)) {
                return false;
            }
            reader.elementIds.push_back(reference);
        }
        if (!reader.ReadNullSlots(static_cast<std::size_t>(length) - count)) {
            return false;
        }
        if (count != 0) {
            reader.pending.push_back(
                Pending{0, next.depth + 1, next.count, next.target, &DecodeRecords<R>, {}, firstElement});
        }
        return true;
    }

    bool ReadRecordArrayShape(std::string_view elementClass, std::int32_t& length);
    // An element of a list of records: a reference to a record not met yet.
    bool ElementReference(std::int32_t& reference)
    {
        std::uint8_t kind = 0;
        return in.Byte(kind) && kind == Kind(RecordKind::MemberReference) && Id(reference) && Refer(reference);
    }
    // Slots of an array that must all be null.
    bool ReadNullSlots(std::size_t slots);

    Cursor in;
    const Limits& limits;
    std::size_t memoryBudget;
    std::size_t memoryUsed = 0;
    std::size_t arraySlots = 0;
    std::size_t textBytes = 0;
    std::int32_t rootId = 0;
    std::vector<Pending> pending;
    std::size_t head = 0;
    // The ids of the records of lists, in list order.
    std::vector<std::int32_t> elementIds;
    // By id: `Defined`, `Referred` or neither.
    std::vector<std::uint8_t> ids;
    // Strings as they came, ids rising, for references back to them.
    std::vector<std::pair<std::int32_t, std::string_view>> strings;
    std::vector<std::int32_t> libraries;
    std::vector<ClassMeta> metas;
    std::uint32_t lastMeta = 0;
};

inline bool StreamedReader::Id(std::int32_t& id) { return in.Int32(id) && id > 0; }

inline bool StreamedReader::Define(std::int32_t id)
{
    const auto key = static_cast<std::size_t>(id);
    if (key >= ids.size() || (ids[key] & Defined) != 0) {
        return false;
    }
    ids[key] |= Defined;
    return true;
}

inline bool StreamedReader::Refer(std::int32_t id)
{
    const auto key = static_cast<std::size_t>(id);
    if (key >= ids.size() || ids[key] != 0) {
        return false;
    }
    ids[key] = Referred;
    return true;
}

inline bool StreamedReader::Charge(std::size_t bytes)
{
    if (bytes > memoryBudget - memoryUsed) {
        return false;
    }
    memoryUsed += bytes;
    return true;
}

// A string's text counts at every member or element that holds it.
inline bool StreamedReader::UseText(std::string_view text)
{
    if (text.size() > limits.maxTextBytes - textBytes || !Charge(text.size())) {
        return false;
    }
    textBytes += text.size();
    return true;
}

inline bool StreamedReader::InlineString(std::string_view& out)
{
    std::int32_t id = 0;
    if (!Id(id) || !in.Text(out) || !Charge(cost::Record)) {
        return false;
    }
    const auto key = static_cast<std::size_t>(id);
    if (key >= ids.size() || ids[key] != 0 || (!strings.empty() && strings.back().first >= id)) {
        return false;
    }
    ids[key] = Defined;
    strings.emplace_back(id, out);
    return UseText(out);
}

inline bool StreamedReader::TextAfter(std::uint8_t kind, std::string_view& out)
{
    if (kind == Kind(RecordKind::BinaryObjectString)) {
        return InlineString(out);
    }
    std::int32_t id = 0;
    return kind == Kind(RecordKind::MemberReference) && Id(id) && EarlierString(id, out);
}

inline bool StreamedReader::ReadValue(std::optional<std::string>& out, const MemberInfo&, int)
{
    std::uint8_t kind = 0;
    if (!in.Byte(kind)) {
        return false;
    }
    if (kind == Kind(RecordKind::ObjectNull)) {
        return true;
    }
    std::string_view text;
    if (!TextAfter(kind, text)) {
        return false;
    }
    out.emplace(text);
    return true;
}

inline bool StreamedReader::NextKind(std::uint8_t& kind)
{
    while (in.Byte(kind)) {
        if (kind != Kind(RecordKind::BinaryLibrary)) {
            return true;
        }
        if (!ReadLibrary()) {
            return false;
        }
    }
    return false;
}

inline bool StreamedReader::ReadClassHead(std::int32_t expectedId, std::uint8_t kind, std::uint32_t& meta)
{
    std::int32_t id = 0;
    if (!Id(id) || id != expectedId || !Define(id)) {
        return false;
    }
    if (kind == Kind(RecordKind::ClassWithMembersAndTypes) ||
        kind == Kind(RecordKind::SystemClassWithMembersAndTypes)) {
        if (!ReadClassMeta(id, kind == Kind(RecordKind::SystemClassWithMembersAndTypes), meta)) {
            return false;
        }
    } else {
        std::int32_t metadataId = 0;
        if (kind != Kind(RecordKind::ClassWithId) || !in.Int32(metadataId)) {
            return false;
        }
        if ((lastMeta >= metas.size() || metas[lastMeta].objectId != metadataId) && !FindMeta(metadataId)) {
            return false;
        }
        meta = lastMeta;
    }
    return Charge(metas[meta].recordCost);
}

} // namespace facility::nrbf
