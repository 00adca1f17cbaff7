#include "game/gameflow/SaveGameJson.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace facility {

namespace {

using Json = nlohmann::ordered_json;

template <typename T>
concept SavedRecord = requires
{
    T::className;
};

Json FloatToJson(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest text that reads back as this float, carried as the double of that text so the JSON writer
    // prints the same digits.
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double wide = 0;
    std::from_chars(std::begin(text), written.ptr, wide);
    return wide;
}

class JsonBuilder {
public:
    explicit JsonBuilder(Json& target) : json(target) {}

    template <typename T>
    void operator()(std::string_view name, const T& field)
    {
        json[std::string(name)] = ToJson(field);
    }

private:
    static Json ToJson(std::int32_t value) { return value; }
    static Json ToJson(float value) { return FloatToJson(value); }
    static Json ToJson(bool value) { return value; }
    static Json ToJson(const std::string& text) { return text; }
    template <SavedRecord R>
    static Json ToJson(const R& record)
    {
        Json object = Json::object();
        VisitFields(record, JsonBuilder(object));
        return object;
    }
    template <typename T>
    static Json ToJson(const std::optional<T>& value)
    {
        return value ? ToJson(*value) : Json(nullptr);
    }
    template <typename T>
    static Json ToJson(const std::vector<T>& values)
    {
        Json array = Json::array();
        for (const auto& value : values) {
            array.push_back(ToJson(static_cast<const T&>(value)));
        }
        return array;
    }

    Json& json;
};

class JsonReader {
public:
    JsonReader(const Json& source, std::string where) : json(source), path(std::move(where)) {}

    [[nodiscard]] const std::string& error() const { return reason; }

    template <typename T>
    void operator()(std::string_view name, T& field)
    {
        if (!reason.empty()) {
            return;
        }
        const auto found = json.find(std::string(name));
        if (found == json.end()) {
            Fail(path + " has no key '" + std::string(name) + "'");
            return;
        }
        seen.insert(std::string(name));
        Read(*found, path + "." + std::string(name), field);
    }

    void RejectUnknownKeys()
    {
        for (const auto& [key, value] : json.items()) {
            if (!seen.contains(key)) {
                Fail(path + " has an unknown key '" + key + "'");
                return;
            }
        }
    }

private:
    bool Fail(std::string message)
    {
        if (reason.empty()) {
            reason = std::move(message);
        }
        return false;
    }

    bool Read(const Json& value, const std::string& where, std::int32_t& out)
    {
        if (!value.is_number_integer() || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return Fail(where + " is not a 32-bit integer");
        }
        out = value.get<std::int32_t>();
        return true;
    }

    bool Read(const Json& value, const std::string& where, float& out)
    {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "NaN") {
                out = std::numeric_limits<float>::quiet_NaN();
            } else if (text == "Infinity" || text == "-Infinity") {
                out = text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            } else {
                return Fail(where + " is not a number");
            }
            return true;
        }
        if (value.is_number_integer()) {
            out = static_cast<float>(value.get<std::int64_t>());
            return true;
        }
        if (!value.is_number()) {
            return Fail(where + " is not a number");
        }
        // Read the printed digits straight into a float: going through the double could round twice.
        const std::string digits = value.dump();
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return parsed.ec == std::errc() || Fail(where + " is out of range for a float");
    }

    bool Read(const Json& value, const std::string& where, bool& out)
    {
        if (!value.is_boolean()) {
            return Fail(where + " is not true or false");
        }
        out = value.get<bool>();
        return true;
    }

    bool Read(const Json& value, const std::string& where, std::string& out)
    {
        if (!value.is_string()) {
            return Fail(where + " is not a string");
        }
        out = value.get<std::string>();
        return true;
    }

    template <SavedRecord R>
    bool Read(const Json& value, const std::string& where, R& out)
    {
        if (!value.is_object()) {
            return Fail(where + " is not an object");
        }
        JsonReader nested(value, where);
        VisitFields(out, nested);
        nested.RejectUnknownKeys();
        return nested.error().empty() || Fail(nested.error());
    }

    template <typename T>
    bool Read(const Json& value, const std::string& where, std::optional<T>& out)
    {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        return Read(value, where, *out);
    }

    template <typename T>
    bool Read(const Json& value, const std::string& where, std::vector<T>& out)
    {
        if (!value.is_array()) {
            return Fail(where + " is not an array");
        }
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            T element{};
            if (!Read(value[i], where + "[" + std::to_string(i) + "]", element)) {
                return false;
            }
            out[i] = std::move(element);
        }
        return true;
    }

    const Json& json;
    std::string path;
    std::set<std::string> seen;
    std::string reason;
};

} // namespace

std::string SaveGameToJson(const LevelSaveable& record)
{
    Json json = Json::object();
    VisitFields(record, JsonBuilder(json));
    return json.dump(2);
}

Result<LevelSaveable> SaveGameFromJson(std::string_view text)
{
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return Result<LevelSaveable>::Error("the text is not valid JSON");
    }
    if (!json.is_object()) {
        return Result<LevelSaveable>::Error("a saved game is a JSON object");
    }
    LevelSaveable record;
    JsonReader reader(json, "the saved game");
    VisitFields(record, reader);
    reader.RejectUnknownKeys();
    if (!reader.error().empty()) {
        return Result<LevelSaveable>::Error(reader.error());
    }
    return record;
}

} // namespace facility
