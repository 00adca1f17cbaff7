/*
 * Converts a LevelSaveable record to and from bytes in the nrbf format. WriteLevelSaveable hands
 * the record to a TypedWriter, while ToRecord builds an object tree in memory, with RecordBuilder
 * adding one member for each field it is given. ReadLevelSaveable tries a single-pass reader first
 * and falls back to a full parse, whose error is the one a caller gets.
 */
#include "game/gameflow/SaveGameCodec.hpp"

#include <string>
#include <utility>

#include "engine/core/nrbf/List.hpp"
#include "engine/core/nrbf/Stream.hpp"
#include "engine/core/nrbf/StreamedReader.hpp"
#include "engine/core/nrbf/TypedReader.hpp"
#include "engine/core/nrbf/TypedWriter.hpp"

namespace facility {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

using nrbf::SavedRecord;

// The default primitive is only a filler for the kinds that have no primitive of their own, such
// as strings and classes.
nrbf::MemberType OfBinary(BinaryType binary, PrimitiveType primitive = PrimitiveType::Int32)
{
    nrbf::MemberType type;
    type.binary = binary;
    type.primitive = primitive;
    return type;
}

nrbf::MemberType OfList(const nrbf::Object& list)
{
    nrbf::MemberType type = OfBinary(BinaryType::SystemClass);
    type.className = list.className;
    return type;
}

// Declared ahead because the two call each other: RecordBuilder turns the records of a list into
// objects, and ToObject fills each of those with a RecordBuilder.
template <SavedRecord R>
nrbf::Object ToObject(const R& record);

// A visitor whose overloads pick the member type from the C++ type of the field. Members are
// appended in the order of the calls, and the target object must outlive the builder.
class RecordBuilder {
public:
    explicit RecordBuilder(nrbf::Object& target) : object(target) {}

    void operator()(std::string_view name, std::int32_t value)
    {
        Add(name, OfBinary(BinaryType::Primitive, PrimitiveType::Int32), {value});
    }
    void operator()(std::string_view name, float value)
    {
        Add(name, OfBinary(BinaryType::Primitive, PrimitiveType::Single), {value});
    }
    void operator()(std::string_view name, bool value)
    {
        Add(name, OfBinary(BinaryType::Primitive, PrimitiveType::Boolean), {value});
    }
    void operator()(std::string_view name, const std::optional<std::string>& text)
    {
        Add(name, OfBinary(BinaryType::String), TextValue(text));
    }
    void operator()(std::string_view name, const std::optional<std::vector<float>>& values)
    {
        Add(name, OfBinary(BinaryType::PrimitiveArray, PrimitiveType::Single), PrimitiveArray(values));
    }
    void operator()(std::string_view name, const std::optional<std::vector<bool>>& values)
    {
        Add(name, OfBinary(BinaryType::PrimitiveArray, PrimitiveType::Boolean), PrimitiveArray(values));
    }
    // Null is possible at two levels here: the whole array may be absent, or single texts inside
    // it. An empty array is kept apart from an absent one.
    void operator()(std::string_view name, const std::optional<std::vector<std::optional<std::string>>>& texts)
    {
        nrbf::Value value;
        if (texts) {
            nrbf::Array array;
            array.kind = nrbf::ArrayKind::String;
            for (const auto& text : *texts) {
                array.elements.push_back(TextValue(text));
            }
            value.data = std::move(array);
        }
        Add(name, OfBinary(BinaryType::StringArray), std::move(value));
    }
    void operator()(std::string_view name, const std::optional<std::vector<std::string>>& texts)
    {
        std::vector<nrbf::Value> elements;
        // An absent list is built as an empty one first, because AddList needs its class name even
        // when the value it writes is null.
        for (const std::string& text : texts.value_or(std::vector<std::string>{})) {
            elements.push_back({text});
        }
        AddList(name, nrbf::MakeStringList(std::move(elements)), texts.has_value());
    }
    template <SavedRecord R>
    void operator()(std::string_view name, const std::optional<std::vector<R>>& records)
    {
        std::vector<nrbf::Value> elements;
        for (const R& record : records.value_or(std::vector<R>{})) {
            // A record may hold lists of records itself, and this call then goes down one level
            // for each.
            elements.push_back({ToObject(record)});
        }
        AddList(name, nrbf::MakeRecordList(R::className, GameLibraryName, std::move(elements)), records.has_value());
    }

private:
    static nrbf::Value TextValue(const std::optional<std::string>& text)
    {
        return text ? nrbf::Value{*text} : nrbf::Value{};
    }

    template <typename T>
    static nrbf::Value PrimitiveArray(const std::optional<std::vector<T>>& values)
    {
        if (!values) {
            return {};
        }
        nrbf::Array array;
        array.primitive = std::is_same_v<T, bool> ? PrimitiveType::Boolean : PrimitiveType::Single;
        // Copied by value as T because iterating a vector of bool yields proxy objects, and the
        // element has to be stored as a real bool.
        for (const T element : *values) {
            array.elements.push_back({element});
        }
        return {std::move(array)};
    }

    // A null list keeps the list's class as its declared type.
    void AddList(std::string_view name, nrbf::Object list, bool present)
    {
        // The class name must be read before the next line moves the list away.
        nrbf::MemberType type = OfList(list);
        Add(name, std::move(type), present ? nrbf::Value{std::move(list)} : nrbf::Value{});
    }

    void Add(std::string_view name, nrbf::MemberType type, nrbf::Value value)
    {
        object.members.push_back({std::string(name), std::move(type), std::move(value)});
    }

    nrbf::Object& object;
};

template <SavedRecord R>
nrbf::Object ToObject(const R& record)
{
    nrbf::Object object;
    object.className = R::className;
    VisitFields(record, RecordBuilder(object));
    return object;
}

} // namespace

nrbf::Object ToRecord(const LevelSaveable& record) { return ToObject(record); }

Result<std::vector<std::uint8_t>> WriteLevelSaveable(const LevelSaveable& record)
{
    // A level object takes about a hundred bytes, the class descriptions and the rest a few kilobytes.
    constexpr std::size_t fixedBytes = 8192;
    constexpr std::size_t bytesPerObject = 128;
    // Absent lists count as zero. With 1000 objects in both lists together, the reservation is
    // 8192 + 128 * 1000 = 136192 bytes.
    const std::size_t objects = (record.ots_list ? record.ots_list->size() : 0) +
                                (record.MapEditor_RoomData ? record.MapEditor_RoomData->size() : 0);
    nrbf::TypedWriter writer(GameLibraryName);
    writer.Reserve(fixedBytes + bytesPerObject * objects);
    return writer.Run(record);
}

Result<LevelSaveable> ReadLevelSaveable(std::span<const std::uint8_t> bytes, const nrbf::Limits& limits)
{
    // Our own files and the runtime formatter's read in one pass; any other layout, and any fault, goes through
    // the checked stream, which reads every conforming layout and names what is wrong.
    LevelSaveable record;
    // A failed pass may leave this record partly filled, so it is returned only on success. The
    // fallback starts again from the same bytes and returns a record of its own.
    if (nrbf::StreamedReader(bytes, limits).Run(record)) {
        return record;
    }
    const Result<nrbf::Stream> stream = nrbf::Stream::Parse(bytes, limits);
    if (!stream) {
        return Result<LevelSaveable>::Error(stream.error());
    }
    return nrbf::TypedReader(*stream).Run<LevelSaveable>();
}

} // namespace facility
