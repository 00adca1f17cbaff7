/*
 * Filters a typed name byte by byte, then strips leading dots, then shortens it, so only bytes
 * that stay count towards the limit.
 */
#include "game/gameflow/TypedFileName.hpp"

#include "engine/core/FileSystem.hpp"

namespace facility {

namespace {

constexpr std::string_view Unnamed = "unnamed";
constexpr std::string_view Refused = "/\\:*?\"<>| \t\r\n";
constexpr char NoBreakLead = '\xC2';
constexpr char NoBreakTrail = '\xA0';

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

} // namespace

std::string TypedFileName(std::string_view typed)
{
    std::string kept;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char at = typed[i];
        // The two bytes are dropped only as a pair, since either can be part of another UTF-8
        // character.
        if (at == NoBreakLead && i + 1 < typed.size() && typed[i + 1] == NoBreakTrail) {
            ++i;
            continue;
        }
        if (IsControl(static_cast<unsigned char>(at)) || Refused.find(at) != std::string_view::npos) {
            continue;
        }
        kept += at;
    }
    // A name of dots alone finds no other character, and erasing up to npos empties it.
    kept.erase(0, kept.find_first_not_of('.'));
    if (kept.size() > MaxFileNameBytes) {
        std::size_t end = MaxFileNameBytes;
        // `kept[end]` is the first byte cut off; while it continues a character, the cut moves
        // back to that character's first byte.
        while (end > 0 && IsContinuation(static_cast<unsigned char>(kept[end]))) {
            --end;
        }
        kept.resize(end);
    }
    return kept.empty() ? std::string(Unnamed) : kept;
}

} // namespace facility
