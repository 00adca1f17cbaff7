#include "game/gameflow/SaveGameCodec.hpp"

#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/nrbf/List.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Writer.hpp"

namespace facility {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

template <typename T>
concept SavedRecord = requires
{
    T::className;
};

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

template <SavedRecord R>
nrbf::Object ToObject(const R& record);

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
        for (const T element : *values) {
            array.elements.push_back({element});
        }
        return {std::move(array)};
    }

    // A null list keeps the list's class as its declared type.
    void AddList(std::string_view name, nrbf::Object list, bool present)
    {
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

template <SavedRecord R>
Result<R> FromObject(const nrbf::Object& object);

class RecordReader {
public:
    explicit RecordReader(const nrbf::Object& source) : object(source) {}

    [[nodiscard]] const std::string& error() const { return reason; }

    void operator()(std::string_view name, std::int32_t& out) { ReadPrimitive(name, PrimitiveType::Int32, out); }
    void operator()(std::string_view name, float& out) { ReadPrimitive(name, PrimitiveType::Single, out); }
    void operator()(std::string_view name, bool& out) { ReadPrimitive(name, PrimitiveType::Boolean, out); }
    void operator()(std::string_view name, std::optional<std::string>& out)
    {
        const nrbf::Value* value = Find(name, BinaryType::String);
        if (value != nullptr && !value->IsNull()) {
            out = std::get<std::string>(value->data);
        }
    }
    void operator()(std::string_view name, std::optional<std::vector<float>>& out)
    {
        ReadPrimitiveArray(name, PrimitiveType::Single, out);
    }
    void operator()(std::string_view name, std::optional<std::vector<bool>>& out)
    {
        ReadPrimitiveArray(name, PrimitiveType::Boolean, out);
    }
    void operator()(std::string_view name, std::optional<std::vector<std::optional<std::string>>>& out)
    {
        const nrbf::Value* value = Find(name, BinaryType::StringArray);
        if (value == nullptr || value->IsNull()) {
            return;
        }
        out.emplace();
        for (const nrbf::Value& element : std::get<nrbf::Array>(value->data).elements) {
            out->push_back(element.IsNull() ? std::nullopt : std::optional(std::get<std::string>(element.data)));
        }
    }
    void operator()(std::string_view name, std::optional<std::vector<std::string>>& out)
    {
        ReadList(name, "System.String", out,
                 [](const nrbf::Value& element) -> Result<std::string> { return std::get<std::string>(element.data); });
    }
    template <SavedRecord R>
    void operator()(std::string_view name, std::optional<std::vector<R>>& out)
    {
        ReadList(name, R::className, out,
                 [](const nrbf::Value& element) { return FromObject<R>(std::get<nrbf::Object>(element.data)); });
    }

private:
    bool Fail(std::string message)
    {
        if (reason.empty()) {
            reason = std::move(message);
        }
        return false;
    }

    const nrbf::Value* Find(std::string_view name, BinaryType binary, PrimitiveType primitive = PrimitiveType::Int32)
    {
        if (!reason.empty()) {
            return nullptr;
        }
        const nrbf::Member* member = object.Find(name);
        if (member == nullptr) {
            Fail("'" + object.className + "' has no member '" + std::string(name) + "'");
            return nullptr;
        }
        const bool typed = binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray;
        if (member->type.binary != binary || (typed && member->type.primitive != primitive)) {
            Fail("member '" + std::string(name) + "' of '" + object.className + "' has the wrong type");
            return nullptr;
        }
        return &member->value;
    }

    template <typename T>
    void ReadPrimitive(std::string_view name, PrimitiveType primitive, T& out)
    {
        const nrbf::Value* value = Find(name, BinaryType::Primitive, primitive);
        if (value != nullptr) {
            out = std::get<T>(value->data);
        }
    }

    template <typename T>
    void ReadPrimitiveArray(std::string_view name, PrimitiveType primitive, std::optional<std::vector<T>>& out)
    {
        const nrbf::Value* value = Find(name, BinaryType::PrimitiveArray, primitive);
        if (value == nullptr || value->IsNull()) {
            return;
        }
        out.emplace();
        for (const nrbf::Value& element : std::get<nrbf::Array>(value->data).elements) {
            out->push_back(std::get<T>(element.data));
        }
    }

    template <typename T, typename Convert>
    void ReadList(std::string_view name, std::string_view elementClass, std::optional<std::vector<T>>& out,
                  Convert convert)
    {
        const nrbf::Value* value = Find(name, BinaryType::SystemClass);
        if (value == nullptr || value->IsNull()) {
            return;
        }
        const auto* list = std::get_if<nrbf::Object>(&value->data);
        if (list == nullptr) {
            Fail("member '" + std::string(name) + "' is not a list");
            return;
        }
        auto elements = nrbf::ListElements(*list, elementClass);
        if (!elements) {
            Fail("member '" + std::string(name) + "': " + elements.error());
            return;
        }
        out.emplace();
        out->reserve(elements->size());
        for (std::size_t index = 0; index < elements->size(); ++index) {
            const nrbf::Value& element = (*elements)[index];
            // Another writer's list may hold a null entry; the runtime reads it as one, and the game has nothing
            // to restore from it.
            if (element.IsNull()) {
                Log::Warning("The saved game's list '" + std::string(name) + "' holds a null entry at " +
                             std::to_string(index) + "; it is skipped");
                continue;
            }
            Result<T> converted = convert(element);
            if (!converted) {
                Fail("list '" + std::string(name) + "': " + converted.error());
                return;
            }
            out->push_back(std::move(converted).value());
        }
    }

    const nrbf::Object& object;
    std::string reason;
};

template <SavedRecord R>
Result<R> FromObject(const nrbf::Object& object)
{
    if (object.systemClass || object.className != R::className) {
        return Result<R>::Error("expected a '" + std::string(R::className) + "' record, found '" + object.className +
                                "'");
    }
    R record;
    RecordReader reader(object);
    VisitFields(record, reader);
    if (!reader.error().empty()) {
        return Result<R>::Error(reader.error());
    }
    return record;
}

} // namespace

nrbf::Object ToRecord(const LevelSaveable& record) { return ToObject(record); }

Result<LevelSaveable> FromRecord(const nrbf::Object& root) { return FromObject<LevelSaveable>(root); }

Result<std::vector<std::uint8_t>> WriteLevelSaveable(const LevelSaveable& record)
{
    return nrbf::Write(ToRecord(record), GameLibraryName);
}

Result<LevelSaveable> ReadLevelSaveable(std::span<const std::uint8_t> bytes)
{
    Result<nrbf::Object> root = nrbf::Read(bytes);
    if (!root) {
        return Result<LevelSaveable>::Error(root.error());
    }
    return FromRecord(*root);
}

} // namespace facility
