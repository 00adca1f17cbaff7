#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Stream.hpp"
#include "engine/core/nrbf/TypedWriter.hpp"

namespace facility::nrbf {

// Decodes a record straight from a checked stream, without building the record tree. Members are found by
// name and their declared types checked; extra members are ignored and a missing one is an error. A null entry
// inside a list is skipped with a log line.
class TypedReader {
public:
    explicit TypedReader(const Stream& parsed) : stream(parsed), layouts(parsed.ClassInfos().size()) {}

    template <SavedRecord R>
    Result<R> Run()
    {
        R record;
        if (!ReadRecord(stream.Root(), record)) {
            return Result<R>::Error(reason);
        }
        return record;
    }

private:
    using ClassInfo = Stream::ClassInfo;
    using Slot = Stream::Slot;
    using Texts = std::vector<std::optional<std::string>>;
    static constexpr std::uint32_t NoMember = 0xFFFFFFFF;
    static constexpr std::uint32_t WrongType = 0xFFFFFFFE;

    // The declared member type a field reads from.
    struct Declared {
        BinaryType binary = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;
    };
    static Declared Expected(std::int32_t) { return {BinaryType::Primitive, PrimitiveType::Int32}; }
    static Declared Expected(float) { return {BinaryType::Primitive, PrimitiveType::Single}; }
    static Declared Expected(bool) { return {BinaryType::Primitive, PrimitiveType::Boolean}; }
    static Declared Expected(const std::optional<std::string>&) { return {BinaryType::String}; }
    static Declared Expected(const std::optional<std::vector<float>>&)
    {
        return {BinaryType::PrimitiveArray, PrimitiveType::Single};
    }
    static Declared Expected(const std::optional<std::vector<bool>>&)
    {
        return {BinaryType::PrimitiveArray, PrimitiveType::Boolean};
    }
    static Declared Expected(const std::optional<Texts>&) { return {BinaryType::StringArray}; }
    template <typename List>
    static Declared Expected(const std::optional<std::vector<List>>&)
    {
        return {BinaryType::SystemClass};
    }
    static bool Matches(const Stream::MemberInfo& type, Declared expected);

    // Where a class record's members lie for the fields of one record type, found once per class, with the
    // fields whose member is missing or of another type marked; `complete` when none is.
    struct Layout {
        std::vector<std::uint32_t> members;
        bool complete = true;
    };

    template <SavedRecord R>
    const Layout& LayoutOf(const Stream::ClassRecord& source, R& record)
    {
        std::optional<Layout>& layout = layouts[source.info];
        if (!layout) {
            const ClassInfo& info = stream.Info(source);
            layout.emplace();
            VisitFields(record, [&](std::string_view name, const auto& field) {
                const std::uint32_t member = MemberIndex(info, name);
                const bool typed = member == NoMember || Matches(info.memberTypes[member], Expected(field));
                layout->members.push_back(typed ? member : WrongType);
                layout->complete = layout->complete && typed && member != NoMember;
            });
        }
        return *layout;
    }

    template <SavedRecord R>
    bool ReadRecord(const Stream::ClassRecord& source, R& record)
    {
        const ClassInfo& info = stream.Info(source);
        if (info.systemClass || info.name != R::className) {
            return Fail("expected a '" + std::string(R::className) + "' record, found '" + std::string(info.name) +
                        "'");
        }
        const Layout& layout = LayoutOf(source, record);
        if (!layout.complete) {
            return FailOnLayout(info, layout, source, record);
        }
        const std::uint32_t* member = layout.members.data();
        const Slot* slots = stream.Slots(source).data();
        VisitFields(record, [&](std::string_view name, auto& value) {
            if (reason.empty()) {
                ReadField(Field{name, slots[*member]}, value);
            }
            ++member;
        });
        return reason.empty();
    }

    // Reads field by field, stopping at the first that fails or that the class's members cannot fill.
    template <SavedRecord R>
    bool FailOnLayout(const ClassInfo& info, const Layout& layout, const Stream::ClassRecord& source, R& record)
    {
        const std::span<const Slot> slots = stream.Slots(source);
        std::size_t field = 0;
        VisitFields(record, [&](std::string_view name, auto& value) {
            const std::uint32_t member = layout.members[field++];
            if (!reason.empty()) {
                return;
            }
            if (member == NoMember) {
                Fail("'" + std::string(info.name) + "' has no member '" + std::string(name) + "'");
            } else if (member == WrongType) {
                Fail("member '" + std::string(name) + "' of '" + std::string(info.name) + "' has the wrong type");
            } else {
                ReadField(Field{name, slots[member]}, value);
            }
        });
        return false;
    }

    // One member of the class record being decoded.
    struct Field {
        std::string_view name;
        const Slot& slot;
    };

    static std::uint32_t MemberIndex(const ClassInfo& info, std::string_view name);
    bool Fail(std::string message);

    static void ReadField(const Field& field, std::int32_t& out) { out = static_cast<std::int32_t>(field.slot.bits); }
    static void ReadField(const Field& field, float& out) { out = std::bit_cast<float>(field.slot.bits); }
    static void ReadField(const Field& field, bool& out) { out = field.slot.bits != 0; } // any non-zero byte is true
    void ReadField(const Field& field, std::optional<std::string>& out);
    void ReadField(const Field& field, std::optional<std::vector<float>>& out);
    void ReadField(const Field& field, std::optional<std::vector<bool>>& out);
    void ReadField(const Field& field, std::optional<Texts>& out);
    void ReadField(const Field& field, std::optional<std::vector<std::string>>& out);

    template <SavedRecord R>
    void ReadField(const Field& field, std::optional<std::vector<R>>& out)
    {
        const std::optional<std::span<const std::int32_t>> elements = ListElements(field, R::className);
        if (!elements) {
            return;
        }
        out.emplace();
        out->reserve(elements->size());
        for (std::size_t index = 0; index < elements->size(); ++index) {
            if (SkipNull(field, (*elements)[index], index)) {
                continue;
            }
            R& element = out->emplace_back();
            if (!ReadRecord(std::get<Stream::ClassRecord>(stream.At((*elements)[index])), element)) {
                reason = "list '" + std::string(field.name) + "': " + reason;
                return;
            }
        }
    }

    // The element ids of a list of strings (`elementClass` "System.String") or of records of `elementClass`:
    // none when the member is null or is not such a list (then `reason` says why).
    std::optional<std::span<const std::int32_t>> ListElements(const Field& field, std::string_view elementClass);
    bool SkipNull(const Field& field, std::int32_t id, std::size_t index) const;

    const Stream& stream;
    // By class info, sized once: a record's layout stays put while the records inside it are read.
    std::vector<std::optional<Layout>> layouts;
    std::string reason;
};

} // namespace facility::nrbf
