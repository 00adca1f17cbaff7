/*
 * Turns the repository's pack list into a ModDatabase, or into an error status at the first rule
 * it breaks, so a caller gets the whole list or none of it.
 */
#include "game/content/ModDatabase.hpp"

#include "engine/core/Json.hpp"

namespace facility {

Result<ModDatabase> ModDatabase::Parse(std::string_view text)
{
    Result<Json> parsed = Json::Parse(text, {.maxBytes = MaxBytes, .maxDepth = 8});
    if (!parsed) {
        return parsed.status();
    }
    const Json names = parsed->Get("names");
    if (!names.IsArray()) {
        return Status::Error("\"names\" is not a list");
    }
    // Checked before any name is copied; a list of exactly 4096 names still passes.
    if (names.size() > MaxNames) {
        return Status::Error("\"names\" holds more than " + std::to_string(MaxNames) + " packs");
    }
    ModDatabase database;
    for (const Json& name : names.Items()) {
        if (!name.IsString()) {
            return Status::Error("\"names\" holds an entry that is not a text");
        }
        database.names.push_back(name.AsString());
    }
    return database;
}

} // namespace facility
