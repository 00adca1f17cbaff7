#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    // A record referred to and not yet read: where it goes and how to read it.
    struct Pending;
    using DecodeFn = bool (*)(StreamedReader&, const Pending&, std::uint8_t kind);
    struct Pending {
        std::int32_t id = 0;
        int depth = 0;
        std::int32_t count = 0; // the items of a list: the list's element count
        void* target = nullptr;
        DecodeFn decode = nullptr;
        std::string_view expectedClass; // a list: the member's declared class
    };

    // Member names and types of a class, from its first record.
    struct ClassMeta {
        std::int32_t objectId = 0;
        std::string_view name;
        bool systemClass = false;
        std::vector<std::string_view> memberNames;
        std::vector<MemberInfo> memberTypes;
        std::int8_t fits = -1; // whether the members are a record type's fields in order; -1 until asked
    };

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
        bool Text(std::string_view& out);
        [[nodiscard]] std::size_t Left() const { return static_cast<std::size_t>(end - at); }

    private:
        const std::uint8_t* at;
        const std::uint8_t* end;
    };

    bool ReadHeader();
    bool Drain();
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
    // The record at the head of the queue: its id, then its class's members, new or shared with an earlier record.
    bool ReadClassHead(const Pending& next, std::uint8_t kind, std::uint32_t& meta);
    bool ReadClassMeta(std::int32_t id, bool systemClass, std::uint32_t& meta);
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

    template <SavedRecord R>
    bool Fits(ClassMeta& info)
    {
        if (info.fits < 0) {
            std::size_t member = 0;
            bool fits = true;
            const R probe{};
            VisitFields(probe, [&](std::string_view name, const auto& field) {
                fits = fits && member < info.memberNames.size() && info.memberNames[member] == name &&
                       Declares(info.memberTypes[member], field);
                ++member;
            });
            info.fits = fits && member == info.memberNames.size() ? 1 : 0;
        }
        return info.fits == 1;
    }

    template <SavedRecord R>
    static bool DecodeRecord(StreamedReader& reader, const Pending& next, std::uint8_t kind)
    {
        std::uint32_t meta = 0;
        if (!reader.ReadClassHead(next, kind, meta)) {
            return false;
        }
        ClassMeta& info = reader.metas[meta];
        if (info.systemClass || info.name != R::className || !reader.Fits<R>(info)) {
            return false;
        }
        const MemberInfo* type = info.memberTypes.data();
        bool read = true;
        VisitFields(*static_cast<R*>(next.target), [&](std::string_view, auto& field) {
            read = read && reader.ReadValue(field, *type, next.depth);
            ++type;
        });
        return read;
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
        if (!reader.ReadClassHead(next, kind, meta)) {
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
        std::vector<R>& records = **static_cast<std::optional<std::vector<R>>*>(next.target);
        records.reserve(count);
        for (auto slot = std::size_t{0}; slot < static_cast<std::size_t>(length);) {
            std::string_view text;
            std::int32_t reference = 0;
            std::size_t nulls = 0;
            if (!reader.ReadSlot(false, static_cast<std::size_t>(length) - slot, text, reference, nulls)) {
                return false;
            }
            // A null entry among the list's elements is the checked reader's to report.
            if (reference == 0 ? slot < count : slot >= count) {
                return false;
            }
            if (reference != 0) {
                if (!reader.Refer(reference)) {
                    return false;
                }
                reader.pending.push_back(
                    Pending{reference, next.depth + 1, 0, &records.emplace_back(), &DecodeRecord<R>, {}});
            }
            slot += reference != 0 ? 1 : nulls;
        }
        return true;
    }

    bool ReadRecordArrayShape(std::string_view elementClass, std::int32_t& length);

    Cursor in;
    const Limits& limits;
    std::size_t memoryBudget;
    std::size_t memoryUsed = 0;
    std::size_t arraySlots = 0;
    std::size_t textBytes = 0;
    std::int32_t rootId = 0;
    std::vector<Pending> pending;
    std::size_t head = 0;
    // By id: defined by a record, referred to by a member or an element.
    std::vector<std::uint8_t> ids;
    // Strings as they came, ids rising, for references back to them.
    std::vector<std::pair<std::int32_t, std::string_view>> strings;
    std::vector<std::int32_t> libraries;
    std::vector<ClassMeta> metas;
    std::uint32_t lastMeta = 0;
};

} // namespace facility::nrbf
