/*
 * Translates between the JSON text of the preferences file and the typed entry map. Parsing checks
 * the outer object, its section names and its format number, then reads the three sections into
 * one shared map; on a failure the partly filled map is dropped and only the error is returned.
 * Formatting sorts the entries back into sections by the type each one holds.
 */
#include "engine/core/PreferencesFormat.hpp"

#include <optional>

#include "engine/core/Json.hpp"

namespace facility {

namespace {

// Written to new files and required of those read. The error text in ParsePreferences spells the
// number out, so the two change together.
constexpr int FormatVersion = 1;

// Reads one section into the entries; `read` turns a member into a value or says why it cannot.
template <typename Read>
Status ReadSection(const Json& root, std::string_view section, PreferenceEntries& entries, Read read)
{
    const Json members = root.Get(section);
    // Has tells an absent section, which is accepted, from one stored as null, which goes on to
    // fail the object check.
    if (members.IsNull() && !root.Has(section)) {
        return Status::Ok();
    }
    if (!members.IsObject()) {
        return Status::Error("\"" + std::string(section) + "\" is not an object");
    }
    for (const auto& [key, value] : members.Members()) {
        Result<PreferenceValue> parsed = read(value);
        if (!parsed) {
            // The readers see only the value, so the key and section are added here, as in
            // "antiAlias" in "ints": not a 32-bit integer.
            return Status::Error("\"" + key + "\" in \"" + std::string(section) + "\": " + parsed.error());
        }
        // emplace never overwrites, and the sections share the map, so a key present in both ints
        // and floats fails while floats is read.
        if (!entries.emplace(key, std::move(*parsed)).second) {
            return Status::Error("\"" + key + "\" is stored twice");
        }
    }
    return Status::Ok();
}

Result<PreferenceValue> ReadInt(const Json& value)
{
    const std::optional<int> number = value.ToInt();
    if (!number) {
        return Result<PreferenceValue>::Error("not a 32-bit integer");
    }
    return PreferenceValue(*number);
}

Result<PreferenceValue> ReadFloat(const Json& value)
{
    const std::optional<float> number = value.ToFloat();
    if (!number) {
        return Result<PreferenceValue>::Error("not a finite float");
    }
    return PreferenceValue(*number);
}

Result<PreferenceValue> ReadText(const Json& value)
{
    if (!value.IsString()) {
        return Result<PreferenceValue>::Error("not a text");
    }
    return PreferenceValue(value.AsString());
}

} // namespace

Result<PreferenceEntries> ParsePreferences(std::string_view text)
{
    Result<Json> parsed = Json::Parse(text, {PreferencesFileMaxBytes, 2});
    if (!parsed) {
        return parsed.status();
    }
    const Json& root = *parsed;
    if (!root.IsObject()) {
        return Result<PreferenceEntries>::Error("not a preferences file");
    }
    // This comes before the format check, so a file with an extra section is refused for that
    // section whatever its format number.
    for (const auto& [key, value] : root.Members()) {
        if (key != "format" && key != "ints" && key != "floats" && key != "texts") {
            return Result<PreferenceEntries>::Error("unknown section \"" + key + "\"");
        }
    }
    if (root.Get("format").kind() != Json::Kind::Integer || root.GetInt("format") != FormatVersion) {
        return Result<PreferenceEntries>::Error("unknown format (expected \"format\": 1)");
    }
    PreferenceEntries entries;
    // The braced list runs all three reads in this order before the loop tests a status, so with
    // several bad sections the earliest one is reported.
    for (const Status& status :
         {ReadSection(root, "ints", entries, ReadInt), ReadSection(root, "floats", entries, ReadFloat),
          ReadSection(root, "texts", entries, ReadText)}) {
        if (!status) {
            return status;
        }
    }
    return entries;
}

std::string FormatPreferences(const PreferenceEntries& entries)
{
    std::vector<std::pair<std::string, Json>> ints;
    std::vector<std::pair<std::string, Json>> floats;
    std::vector<std::pair<std::string, Json>> texts;
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            ints.emplace_back(key, Json::FromInt(*number));
        } else if (const float* real = std::get_if<float>(&value)) {
            floats.emplace_back(key, Json::FromFloat(*real));
        } else {
            texts.emplace_back(key, Json::FromString(std::get<std::string>(value)));
        }
    }
    // A section without entries is still written, as an empty object.
    const Json root = Json::FromObject({{"format", Json::FromInt(FormatVersion)},
                                        {"ints", Json::FromObject(ints)},
                                        {"floats", Json::FromObject(floats)},
                                        {"texts", Json::FromObject(texts)}});
    return root.Dump(1) + "\n";
}

} // namespace facility
