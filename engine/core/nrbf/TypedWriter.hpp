#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/nrbf/Record.hpp"
#include "engine/core/nrbf/RecordKind.hpp"

namespace facility::nrbf {

// A saved-game record: a struct with a `className` and a `VisitFields(record, visit)` found beside it that
// names every field in saved order. Fields are 32-bit integers, floats, booleans, optional texts, optional
// arrays of floats, booleans or optional texts, and optional lists of texts or of records.
template <typename T>
concept SavedRecord = requires
{
    {
        T::className
        } -> std::convertible_to<std::string_view>;
};

// Writes a record straight to bytes, in exactly the canonical form `Write` gives the record's tree (ids in the
// order records are met, referenced records first in first out, a repeated class as ClassWithId, every string
// fresh, runs of null slots collapsed, lists as the core library lays them out), without building the tree.
class TypedWriter {
public:
    explicit TypedWriter(std::string_view library) : libraryName(library) {}

    // Room for the bytes a caller expects, so that the stream grows once at most.
    void Reserve(std::size_t bytes) { out.Reserve(bytes); }

    template <SavedRecord R>
    std::vector<std::uint8_t> Run(const R& root)
    {
        WriteRecord(Begin(), root);
        while (head < queue.size()) {
            const Pending next = queue[head++];
            next.write(*this, next.id, next.value);
        }
        return Finish();
    }

private:
    using WriteFn = void (*)(TypedWriter&, std::int32_t, const void*);
    struct Pending {
        std::int32_t id = 0;
        const void* value = nullptr;
        WriteFn write = nullptr;
    };
    // One member of a class as its metadata declares it.
    struct MemberInfo {
        std::string_view name;
        BinaryType binary = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;
        std::string className; // SystemClass and Class members
    };

    template <typename T>
    using Optional = std::optional<T>;
    using Texts = std::vector<std::optional<std::string>>;

    std::int32_t Begin();
    std::vector<std::uint8_t> Finish();
    void EnsureLibrary();
    // The id of the class record that first carried `className`'s members, or 0 when this is its first record.
    std::int32_t EarlierClass(std::string_view className) const;
    void WriteClassHeader(std::int32_t id, std::string_view className, bool systemClass,
                          const std::vector<MemberInfo>& members);
    void WriteClassWithId(std::int32_t id, std::int32_t metadataId);
    void WriteText(std::string_view text);
    void WriteNull();
    void WriteNullRun(std::size_t count);
    std::int32_t Reference(const void* value, WriteFn write);
    void WriteListHeader(std::int32_t id, const std::string& className, MemberInfo items);
    void WriteListCounts(std::size_t count);
    static std::size_t ListCapacity(std::size_t count);
    static std::string StringListClass();
    std::string RecordListClass(std::string_view elementClass) const;

    static void WritePrimitiveArray(TypedWriter& writer, std::int32_t id, PrimitiveType type, const void* data,
                                    std::size_t count);
    static void WriteFloats(TypedWriter& writer, std::int32_t id, const void* value);
    static void WriteBools(TypedWriter& writer, std::int32_t id, const void* value);
    static void WriteTextArray(TypedWriter& writer, std::int32_t id, const void* value);
    static void WriteTextList(TypedWriter& writer, std::int32_t id, const void* value);
    static void WriteTextListItems(TypedWriter& writer, std::int32_t id, const void* value);

    template <SavedRecord R>
    static void WriteRecordList(TypedWriter& writer, std::int32_t id, const void* value)
    {
        const auto& records = *static_cast<const std::vector<R>*>(value);
        MemberInfo items{"_items", BinaryType::Class, PrimitiveType::Int32, std::string(R::className) + "[]"};
        writer.WriteListHeader(id, writer.RecordListClass(R::className), std::move(items));
        writer.WriteReferenceKind(writer.Reference(&records, &WriteRecordListItems<R>));
        writer.WriteListCounts(records.size());
    }

    template <SavedRecord R>
    static void WriteRecordListItems(TypedWriter& writer, std::int32_t id, const void* value)
    {
        const auto& records = *static_cast<const std::vector<R>*>(value);
        writer.WriteRecordArrayHeader(id, R::className, ListCapacity(records.size()));
        // The elements take ids that follow one another and are written one after another, so one entry of the
        // queue stands for them all.
        const std::int32_t first = writer.nextId;
        writer.nextId += static_cast<std::int32_t>(records.size());
        if (!records.empty()) {
            writer.queue.push_back(Pending{first, &records, &WriteRecords<R>});
        }
        std::uint8_t* to = writer.out.Open(5 * records.size());
        for (std::size_t element = 0; element < records.size(); ++element) {
            to = PutKind(to, RecordKind::MemberReference);
            to = Put32(to, static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(element));
        }
        writer.out.Commit(to);
        writer.WriteNullRun(ListCapacity(records.size()) - records.size());
    }

    template <SavedRecord R>
    static void WriteRecords(TypedWriter& writer, std::int32_t first, const void* value)
    {
        const auto& records = *static_cast<const std::vector<R>*>(value);
        for (std::size_t element = 0; element < records.size(); ++element) {
            writer.WriteRecord(first + static_cast<std::int32_t>(element), records[element]);
        }
    }

    void WriteRecordArrayHeader(std::int32_t id, std::string_view elementClass, std::size_t length);
    void WriteReferenceKind(std::int32_t id);

    // Flattened so that the record's field visit is inlined and the write pointer stays in a register.
    template <SavedRecord R>
    [[gnu::flatten]] void WriteRecord(std::int32_t id, const R& record)
    {
        // Records of one class mostly follow one another; their class names are one static text.
        const bool sameClass = R::className.data() == lastRecordClass.data();
        const std::int32_t earlier = sameClass ? lastRecordClassId : EarlierClass(R::className);
        lastRecordClass = R::className;
        lastRecordClassId = earlier != 0 ? earlier : id;
        if (earlier == 0) {
            std::vector<MemberInfo> members;
            std::size_t count = 0;
            VisitFields(record, [&](std::string_view, const auto&) { ++count; });
            members.reserve(count);
            VisitFields(record,
                        [&](std::string_view name, const auto& field) { members.push_back(Describe(name, field)); });
            WriteClassHeader(id, R::className, false, members);
        }
        // A record of a class already described, and its members, go straight to the bytes after one check of the
        // room they may take.
        std::size_t most = earlier != 0 ? ClassWithIdBytes : 0;
        VisitFields(record, [&](std::string_view, const auto& field) { most += MostBytes(field); });
        std::uint8_t* to = out.Open(most);
        if (earlier != 0) {
            to = PutKind(to, RecordKind::ClassWithId);
            to = Put32(to, static_cast<std::uint32_t>(id));
            to = Put32(to, static_cast<std::uint32_t>(earlier));
        }
        VisitFields(record, [this, &to](std::string_view, const auto& field) { to = PutValue(to, field); });
        out.Commit(to);
    }

    static MemberInfo Describe(std::string_view name, std::int32_t)
    {
        return {name, BinaryType::Primitive, PrimitiveType::Int32, {}};
    }
    static MemberInfo Describe(std::string_view name, float)
    {
        return {name, BinaryType::Primitive, PrimitiveType::Single, {}};
    }
    static MemberInfo Describe(std::string_view name, bool)
    {
        return {name, BinaryType::Primitive, PrimitiveType::Boolean, {}};
    }
    static MemberInfo Describe(std::string_view name, const Optional<std::string>&)
    {
        return {name, BinaryType::String, PrimitiveType::Int32, {}};
    }
    static MemberInfo Describe(std::string_view name, const Optional<std::vector<float>>&)
    {
        return {name, BinaryType::PrimitiveArray, PrimitiveType::Single, {}};
    }
    static MemberInfo Describe(std::string_view name, const Optional<std::vector<bool>>&)
    {
        return {name, BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}};
    }
    static MemberInfo Describe(std::string_view name, const Optional<Texts>&)
    {
        return {name, BinaryType::StringArray, PrimitiveType::Int32, {}};
    }
    static MemberInfo Describe(std::string_view name, const Optional<std::vector<std::string>>&)
    {
        return {name, BinaryType::SystemClass, PrimitiveType::Int32, StringListClass()};
    }
    template <SavedRecord R>
    MemberInfo Describe(std::string_view name, const Optional<std::vector<R>>&) const
    {
        return {name, BinaryType::SystemClass, PrimitiveType::Int32, RecordListClass(R::className)};
    }

    // The most bytes a member's value takes: a text record, a reference or null, or the primitive itself.
    static std::size_t MostBytes(std::int32_t) { return 4; }
    static std::size_t MostBytes(float) { return 4; }
    static std::size_t MostBytes(bool) { return 1; }
    static std::size_t MostBytes(const Optional<std::string>& text) { return text ? TextBytes(*text) : 1; }
    template <typename T>
    static std::size_t MostBytes(const Optional<T>&)
    {
        return 5;
    }
    static constexpr std::size_t ClassWithIdBytes = 9;
    // A string record: its kind, id, length of up to five bytes and text.
    static std::size_t TextBytes(std::string_view text) { return 10 + text.size(); }

    // The bytes of a record's members go through a pointer held in a local and handed from put to put, never one
    // kept in the writer: every byte stored could alias a member, so a kept pointer would be reloaded and stored
    // again around each store.
    static std::uint8_t* PutByte(std::uint8_t* to, std::uint8_t value)
    {
        *to = value;
        return to + 1;
    }
    static std::uint8_t* PutKind(std::uint8_t* to, RecordKind kind)
    {
        return PutByte(to, static_cast<std::uint8_t>(kind));
    }
    static std::uint8_t* Put32(std::uint8_t* to, std::uint32_t value)
    {
        const std::uint8_t little[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        std::memcpy(to, little, 4);
        return to + 4;
    }
    std::uint8_t* PutText(std::uint8_t* to, std::string_view text);

    static std::uint8_t* PutValue(std::uint8_t* to, std::int32_t value)
    {
        return Put32(to, static_cast<std::uint32_t>(value));
    }
    static std::uint8_t* PutValue(std::uint8_t* to, float value)
    {
        return Put32(to, std::bit_cast<std::uint32_t>(value));
    }
    static std::uint8_t* PutValue(std::uint8_t* to, bool value) { return PutByte(to, value ? 1 : 0); }
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<std::string>& text)
    {
        return text ? PutText(to, *text) : PutKind(to, RecordKind::ObjectNull);
    }
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<std::vector<float>>& values)
    {
        return PutReference(to, values, &WriteFloats);
    }
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<std::vector<bool>>& values)
    {
        return PutReference(to, values, &WriteBools);
    }
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<Texts>& texts)
    {
        return PutReference(to, texts, &WriteTextArray);
    }
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<std::vector<std::string>>& texts)
    {
        return PutReference(to, texts, &WriteTextList);
    }
    template <SavedRecord R>
    std::uint8_t* PutValue(std::uint8_t* to, const Optional<std::vector<R>>& records)
    {
        return PutReference(to, records, &WriteRecordList<R>);
    }

    template <typename T>
    std::uint8_t* PutReference(std::uint8_t* to, const Optional<T>& value, WriteFn write)
    {
        if (!value) {
            return PutKind(to, RecordKind::ObjectNull);
        }
        to = PutKind(to, RecordKind::MemberReference);
        return Put32(to, static_cast<std::uint32_t>(Reference(&*value, write)));
    }

    std::string_view libraryName;
    BinaryWriter out;
    std::vector<Pending> queue;
    std::size_t head = 0;
    std::vector<std::pair<std::string, std::int32_t>> classesWritten;
    std::string_view lastRecordClass; // the class of the last record written, and the id describing it
    std::int32_t lastRecordClassId = 0;
    std::int32_t nextId = 1;
    std::int32_t libraryId = 0;
};

} // namespace facility::nrbf
