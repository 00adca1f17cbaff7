/*
 * Converts a level record to JSON text and back by walking its fields with a visitor. VisitFields
 * calls the visitor with each field's name and value; JsonBuilder appends a converted member for
 * each call, while JsonReader looks the name up and fills the field. Nested records start a new
 * visitor of the same kind, and optionals and lists recurse into their contents. The reader keeps
 * its first error and the keys it has seen, so unknown keys can be checked only after the visit.
 */
#include "game/gameflow/SaveGameJson.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Json.hpp"

namespace facility {

namespace {

// Tells records from plain values by their static `className`. A type without it matches neither
// record overload below, so it cannot be converted as a nested object.
template <typename T>
concept SavedRecord = requires
{
    T::className;
};

Json FloatToJson(float value)
{
    if (std::isnan(value)) {
        return Json::FromString("NaN");
    }
    if (std::isinf(value)) {
        return Json::FromString(value > 0 ? "Infinity" : "-Infinity");
    }
    // The shortest text that reads back as this float, carried as the double of that text so the JSON writer
    // prints the same digits.
    char text[32];
    // Without a precision, to_chars gives the shortest digits that restore the float. For 0.1F
    // that is "0.1", which becomes the double 0.1; widening the float directly would print about
    // 0.10000000149.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double wide = 0;
    std::from_chars(std::begin(text), written.ptr, wide);
    return Json::FromFloat(wide);
}

// Collects the members of one object in the order in which VisitFields names them. It only refers
// to the target list, which must outlive it.
class JsonBuilder {
public:
    explicit JsonBuilder(std::vector<std::pair<std::string, Json>>& target) : members(target) {}

    template <typename T>
    void operator()(std::string_view name, const T& field)
    {
        members.emplace_back(std::string(name), ToJson(field));
    }

    static Json ToJson(std::int32_t value) { return Json::FromInt(value); }
    static Json ToJson(float value) { return FloatToJson(value); }
    static Json ToJson(bool value) { return Json::FromBool(value); }
    static Json ToJson(const std::string& text) { return Json::FromString(text); }
    template <SavedRecord R>
    static Json ToJson(const R& record)
    {
        std::vector<std::pair<std::string, Json>> fields;
        // The temporary builder writes into `fields`, so the list is complete when the visit
        // returns.
        VisitFields(record, JsonBuilder(fields));
        return Json::FromObject(fields);
    }
    template <typename T>
    static Json ToJson(const std::optional<T>& value)
    {
        // A default-made Json stands for null, so an empty optional still writes its key, as the
        // reader requires.
        return value ? ToJson(*value) : Json();
    }
    template <typename T>
    static Json ToJson(const std::vector<T>& values)
    {
        std::vector<Json> items;
        items.reserve(values.size());
        for (const auto& value : values) {
            // The cast picks the overload by the element type. Iterating a std::vector<bool> may
            // give a proxy object instead of a bool.
            items.push_back(ToJson(static_cast<const T&>(value)));
        }
        return Json::FromArray(items);
    }

private:
    std::vector<std::pair<std::string, Json>>& members;
};

// Reads one JSON object into one record. `path` names the place in error messages, such as "the
// saved game.ots_list[3]", and `reason` stays empty until something fails.
class JsonReader {
public:
    JsonReader(Json source, std::string where) : json(std::move(source)), path(std::move(where)) {}

    [[nodiscard]] const std::string& error() const { return reason; }

    template <typename T>
    void operator()(std::string_view name, T& field)
    {
        // After the first failure the remaining fields are skipped; the visit itself cannot be
        // stopped from here.
        if (!reason.empty()) {
            return;
        }
        if (!json.Has(name)) {
            Fail(path + " has no key '" + std::string(name) + "'");
            return;
        }
        seen.insert(std::string(name));
        Read(json.Get(name), path + "." + std::string(name), field);
    }

    // Call this after the visit, when `seen` holds the record's names. After a failed visit `seen`
    // is incomplete, but Fail keeps the earlier message, so the call does not hide the real cause.
    void RejectUnknownKeys()
    {
        for (const auto& [key, value] : json.Members()) {
            if (!seen.contains(key)) {
                Fail(path + " has an unknown key '" + key + "'");
                return;
            }
        }
    }

private:
    // Keeps only the first message, and returns false so that a reader can report and leave in one
    // expression.
    bool Fail(std::string message)
    {
        if (reason.empty()) {
            reason = std::move(message);
        }
        return false;
    }

    bool Read(const Json& value, const std::string& where, std::int32_t& out)
    {
        // The kind is tested first, so a number that is not of the integer kind is refused and not
        // converted.
        const std::optional<int> whole = value.kind() == Json::Kind::Integer ? value.ToInt() : std::nullopt;
        if (!whole) {
            return Fail(where + " is not a 32-bit integer");
        }
        out = *whole;
        return true;
    }

    bool Read(const Json& value, const std::string& where, float& out)
    {
        if (value.IsString()) {
            const std::string text = value.AsString();
            // These three strings are the ones FloatToJson writes for values that JSON numbers
            // cannot express; other strings are refused.
            if (text == "NaN") {
                out = std::numeric_limits<float>::quiet_NaN();
            } else if (text == "Infinity" || text == "-Infinity") {
                out = text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            } else {
                return Fail(where + " is not a number");
            }
            return true;
        }
        if (!value.IsNumber()) {
            return Fail(where + " is not a number");
        }
        // Read the printed digits straight into a float: going through the double could round twice.
        const std::string digits = value.Dump();
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        // A number such as 1e39 lies above the largest float, about 3.4e38, and is reported as an
        // error instead of being clamped.
        return parsed.ec == std::errc() || Fail(where + " is out of range for a float");
    }

    bool Read(const Json& value, const std::string& where, bool& out)
    {
        if (!value.IsBool()) {
            return Fail(where + " is not true or false");
        }
        out = value.AsBool();
        return true;
    }

    bool Read(const Json& value, const std::string& where, std::string& out)
    {
        if (!value.IsString()) {
            return Fail(where + " is not a string");
        }
        out = value.AsString();
        return true;
    }

    template <SavedRecord R>
    bool Read(const Json& value, const std::string& where, R& out)
    {
        if (!value.IsObject()) {
            return Fail(where + " is not an object");
        }
        // The nested reader has its own set of seen keys, so equal names at different depths do
        // not mix. Its first error is handed up to this reader.
        JsonReader nested(value, where);
        VisitFields(out, nested);
        nested.RejectUnknownKeys();
        return nested.error().empty() || Fail(nested.error());
    }

    template <typename T>
    bool Read(const Json& value, const std::string& where, std::optional<T>& out)
    {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        // The value must exist before it can be read into. If the read fails it stays half filled,
        // which does no harm because SaveGameFromJson then drops the whole record.
        out.emplace();
        return Read(value, where, *out);
    }

    template <typename T>
    bool Read(const Json& value, const std::string& where, std::vector<T>& out)
    {
        if (!value.IsArray()) {
            return Fail(where + " is not an array");
        }
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Each element is read into a local first, because an element of a std::vector<bool>
            // is a proxy that cannot bind to `T&`.
            T element{};
            if (!Read(value.At(i), where + "[" + std::to_string(i) + "]", element)) {
                return false;
            }
            out[i] = std::move(element);
        }
        return true;
    }

    Json json;
    std::string path;
    std::set<std::string> seen;
    std::string reason;
};

} // namespace

std::string SaveGameToJson(const LevelSaveable& record) { return JsonBuilder::ToJson(record).Dump(2); }

// The record is returned only after the visit and the unknown-key check both pass, so a caller
// never gets a partly filled one.
Result<LevelSaveable> SaveGameFromJson(std::string_view text)
{
    const Result<Json> json = Json::Parse(text);
    if (!json) {
        return Result<LevelSaveable>::Error("the text is not valid JSON: " + json.error());
    }
    if (!json->IsObject()) {
        return Result<LevelSaveable>::Error("a saved game is a JSON object");
    }
    LevelSaveable record;
    JsonReader reader(*json, "the saved game");
    VisitFields(record, reader);
    reader.RejectUnknownKeys();
    if (!reader.error().empty()) {
        return Result<LevelSaveable>::Error(reader.error());
    }
    return record;
}

} // namespace facility
