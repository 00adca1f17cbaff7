/*
 * Decides whether a text may serve as a content-pack name and which content the stored preference
 * selects. SelectedModName reports no error to its caller: when CheckModName refuses the text, it
 * logs a warning and returns the built-in name.
 */
#include "game/content/ModName.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

constexpr std::string_view reservedCharacters = ":*?\"<>|";

bool OnlyBlanks(std::string_view name)
{
    std::string_view rest = name;
    while (!rest.empty()) {
        // C2 A0 is the no-break space in UTF-8; its two bytes are taken off together.
        if (rest.starts_with("\xC2\xA0")) {
            rest.remove_prefix(2);
        } else if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n') {
            rest.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

Status CheckModName(std::string_view name)
{
    // Runs first because front() further down needs at least one character; OnlyBlanks is true for
    // an empty name too.
    if (OnlyBlanks(name)) {
        return Status::Error("the name is empty");
    }
    if (name.size() > MaxModNameBytes) {
        return Status::Error("the name is longer than " + std::to_string(MaxModNameBytes) + " bytes");
    }
    if (Status segment = CheckFileName(name); !segment) {
        return segment;
    }
    if (name.front() == '.') {
        return Status::Error("the name must not start with \".\"");
    }
    if (name.find_first_of(reservedCharacters) != std::string_view::npos) {
        return Status::Error("the name must not contain any of " + std::string(reservedCharacters));
    }
    return Status::Ok();
}

std::string SelectedModName(std::optional<std::string_view> stored)
{
    // No selection is an ordinary state, so it falls back without the warning that a refused name
    // gets.
    if (!stored || OnlyBlanks(*stored)) {
        return std::string(OriginalContentName);
    }
    if (Status valid = CheckModName(*stored); !valid) {
        Log::Warning("Stored content pack name refused, using the original content: " + valid.message());
        return std::string(OriginalContentName);
    }
    return std::string(*stored);
}

} // namespace facility
