/*
 * Turns the text of a tip list into entries in a single pass. Parse cuts the text into lines; a
 * header line closes the open Section through Build and opens a fresh one, and other lines inside
 * a section go to ReadLine, which stores their values there. An error from any line ends the
 * parse, and the entries built so far are dropped with it. A bad picture name only costs that
 * entry its picture.
 */
#include "game/gameflow/LoadingScreenDescriptions.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"

namespace facility::LoadingScreenDescriptions {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Removes matches in one pass from left to right and does not look again at text that a removal
// joins: taking "ab" out of "aabb" leaves "ab". An empty part must not count as a match, or the
// position would never advance.
std::string Without(std::string_view text, std::string_view part)
{
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        if (!part.empty() && text.substr(at).starts_with(part)) {
            at += part.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

std::string WithoutBrackets(std::string_view line) { return Without(Without(line, "["), "]"); }

// The '[' has to be the very first character, but blanks may follow the ']', so a header that ends
// in a carriage return is still recognised.
bool IsHeader(std::string_view line) { return line.starts_with('[') && Trim(line).ends_with(']'); }

// Whatever is neither "center" nor the negative word gives 1, an empty value included, so a
// section without alignment lines ends up at (1, 1).
float Alignment(std::string_view value, std::string_view negative)
{
    if (value == "center") {
        return 0.0F;
    }
    return value == negative ? -1.0F : 1.0F;
}

// The values of one section as they are read, before the entry is built.
struct Section {
    std::string name;
    std::vector<std::string> descriptions;
    std::string picture;
    std::string alignX;
    std::string alignY;
    bool disableBackground = false;
};

Status ReadLine(std::string_view line, Section& section)
{
    // Dropping the spaces first lets "alignx = left" read as "alignx=left". Tabs stay, and a
    // picture name loses its inner spaces too. Descriptions are taken from the uncut line below,
    // so theirs survive.
    const std::string compact = Without(line, " ");
    if (compact.starts_with("alignx")) {
        section.alignX = Without(compact, "alignx=");
    } else if (compact.starts_with("aligny")) {
        section.alignY = Without(compact, "aligny=");
    } else if (compact.starts_with("imagepath")) {
        section.picture = std::string(Trim(Without(compact, "imagepath=")));
    } else if (compact.starts_with("disablebackground")) {
        section.disableBackground = ToLowerAscii(Without(compact, "disablebackground=")) == "true";
    } else if (line.starts_with("text")) {
        // Only the first '=' separates, so "text1=a=b" gives the description "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Status::Error("a text line has no '='");
        }
        if (section.descriptions.size() == MaxDescriptionsPerEntry) {
            return Status::Error("more than " + std::to_string(MaxDescriptionsPerEntry) + " descriptions in one entry");
        }
        section.descriptions.emplace_back(line.substr(equals + 1));
    }
    return Status::Ok();
}

VYRLoadingScreenData Build(Section section)
{
    VYRLoadingScreenData entry;
    entry.name = std::move(section.name);
    entry.descriptions = std::move(section.descriptions);
    // The folder is put in front only of a name that passed the check. A refused name is logged
    // only when it is not empty, so a section without a picture stays quiet.
    if (const Status checked = CheckFileName(section.picture); checked) {
        entry.image = std::string(PictureFolder) + section.picture;
    } else if (!section.picture.empty()) {
        Log::Warning("Loading tip '" + entry.name + "' has no usable picture name: " + checked.message());
    }
    entry.imagePos = Vector2(Alignment(section.alignX, "left"), Alignment(section.alignY, "bottom"));
    entry.disableBackground = section.disableBackground;
    return entry;
}

Status Refuse(std::size_t lineNumber, const std::string& reason)
{
    return Status::Error(std::string(FileName) + " line " + std::to_string(lineNumber) + ": " + reason);
}

} // namespace

Result<std::vector<VYRLoadingScreenData>> Parse(std::string_view text)
{
    // Checked before any line is read, which bounds the work and memory of everything below.
    if (text.size() > MaxFileBytes) {
        return Status::Error(std::string(FileName) + " is larger than " + std::to_string(MaxFileBytes) + " bytes");
    }
    std::vector<VYRLoadingScreenData> entries;
    std::optional<Section> section;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start <= text.size();) {
        // Without a further line feed the line runs to the end of the text, and start then lies
        // past it, which ends the loop. For "a\nb" the lines begin at 0 and 2, and start ends at
        // 4, past the size of 3.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Comes before the section test, so bad bytes ahead of the first header refuse the text as
        // well.
        if (!IsValidUtf8(line)) {
            return Refuse(lineNumber, "bytes that are not UTF-8");
        }
        if (IsHeader(line)) {
            // The open section is stored before the limit is tested, so the count covers every
            // earlier header: the 513th finds 512 entries and is refused.
            if (section) {
                entries.push_back(Build(std::move(*section)));
            }
            if (entries.size() == MaxEntries) {
                return Refuse(lineNumber, "more than " + std::to_string(MaxEntries) + " entries");
            }
            section.emplace();
            section->name = WithoutBrackets(line);
            continue;
        }
        if (!section) {
            continue;
        }
        if (const Status read = ReadLine(line, *section); !read) {
            return Refuse(lineNumber, read.message());
        }
    }
    // No header follows the last section to close it, so it is stored here.
    if (section) {
        entries.push_back(Build(std::move(*section)));
    }
    return entries;
}

} // namespace facility::LoadingScreenDescriptions
