/*
 * Reads one pack's description from JSON text and formats its second line. Parse checks each
 * field's type before it builds the struct, so a failure returns a status and no half-filled
 * description.
 */
#include "game/content/ModDescription.hpp"

#include <array>
#include <cstdio>

#include "engine/core/Json.hpp"

namespace facility {

Result<ModDescription> ModDescription::Parse(std::string_view text)
{
    Result<Json> parsed = Json::Parse(text, {.maxBytes = MaxBytes, .maxDepth = 8});
    if (!parsed) {
        return parsed.status();
    }
    const Json& root = *parsed;
    if (!root.IsObject()) {
        return Status::Error("the description is not a JSON object");
    }
    for (const char* key : {"ModName", "Version"}) {
        if (!root.Get(key).IsString()) {
            return Status::Error(std::string("\"") + key + "\" is not a text");
        }
    }
    const std::optional<double> size = root.Get("Size").ToDouble();
    if (!size) {
        return Status::Error("\"Size\" is not a number");
    }
    // The picture is optional: a missing key and an explicit null both pass, while a number or a
    // list is refused.
    if (root.Has("Image") && !root.Get("Image").IsString() && !root.Get("Image").IsNull()) {
        return Status::Error("\"Image\" is not a text");
    }
    return ModDescription{root.GetString("ModName"), root.GetString("Version"), *size, root.GetString("Image")};
}

std::string ModDescription::Bottom() const
{
    std::array<char, 64> size{};
    // "%.15g" drops trailing zeros, so 12.5 prints as "12.5" and 3.0 as "3".
    std::snprintf(size.data(), size.size(), "%.15g", Size);
    return "Version: " + Version + "\n Size: " + size.data();
}

} // namespace facility
