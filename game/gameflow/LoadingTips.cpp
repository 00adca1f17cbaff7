/*
 * Runs the tip cycle as a small state machine. SelectRandom picks an entry by index, and each
 * ChangeLoadScreen call builds a View from that entry and moves on by one description. When none
 * is left, the same call resets the counter and picks the next entry. The special entry without
 * descriptions never gets that far and stays selected.
 */
#include "game/gameflow/LoadingTips.hpp"

#include "engine/core/RandomStream.hpp"
#include "engine/core/Text.hpp"
#include "game/content/EnglishTexts.hpp"

namespace facility {

namespace {

constexpr int ScrambledTitleLength = 7;
constexpr int ScrambleCount = 3;
// Starting at 1 keeps a null character from ever being drawn into the text.
constexpr int LowestScrambleCode = 1;
constexpr int HighestScrambleCode = 2999;
// Pictures of the built-in tips are placed in pixels, those of a pack by side (-1, 0 or 1).
constexpr float BuiltInRightEdge = 250.0F;
constexpr float PackRightEdge = 1.0F;

// Inclusive at both ends, as every draw of the tip cycle is.
int Draw(RandomStream& random, int lowest, int highest) { return random.Range(lowest, highest + 1); }

void AppendUtf8(std::string& text, int code)
{
    // Every code drawn here lies below U+0800.
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
}

std::string ScrambledTitle(RandomStream& random)
{
    std::string title;
    for (int i = 0; i < ScrambledTitleLength; ++i) {
        AppendUtf8(title, Draw(random, LowestScrambleCode, HighestScrambleCode));
    }
    return title;
}

std::string DrawVyr990Line(RandomStream& random, const LoadingTips::Clock& clock)
{
    // One draw in four quotes the clock, split evenly between date and time: 1/8 a sentence with
    // the date, 1/8 the bare time, and 3/4 a line from the table.
    if (Draw(random, 1, 4) == 1) {
        if (Draw(random, 1, 2) == 1) {
            return std::string(english::Vyr990DateBefore) + clock.localDate + std::string(english::Vyr990DateAfter);
        }
        return clock.universalTime;
    }
    // The draw counts from 1, hence the subtraction before indexing.
    const int number = Draw(random, 1, static_cast<int>(english::Vyr990Lines.size()));
    return std::string(english::Vyr990Lines[static_cast<std::size_t>(number - 1)]);
}

// The line with three characters replaced by random ones; a position may be hit twice.
std::string Scrambled(const std::string& line, RandomStream& random)
{
    std::u16string units = Utf8ToUtf16(line);
    // An empty line has no position to draw, as the highest one would be -1.
    if (units.empty()) {
        return line;
    }
    for (int i = 0; i < ScrambleCount; ++i) {
        const auto position = static_cast<std::size_t>(Draw(random, 0, static_cast<int>(units.size()) - 1));
        units[position] = static_cast<char16_t>(Draw(random, LowestScrambleCode, HighestScrambleCode));
    }
    std::string text;
    for (const char16_t unit : units) {
        AppendUtf8(text, unit);
    }
    return text;
}

// The built-in limit is exclusive and the pack limit inclusive: a built-in picture at x = 250
// leaves the group in place and one at 251 moves it, while a pack's right side is exactly 1. In
// both cases the picture must also lie below the middle.
bool GroupAtSecondPosition(const VYRLoadingScreenData& entry, bool original)
{
    const float rightEdge = original ? BuiltInRightEdge : PackRightEdge;
    const bool right = original ? entry.imagePos.x > rightEdge : entry.imagePos.x >= rightEdge;
    return right && entry.imagePos.y < 0.0F;
}

} // namespace

bool LoadingTips::SelectRandom(const std::vector<VYRLoadingScreenData>& data, RandomStream& random)
{
    if (data.empty()) {
        VYRDataSelected = -1;
        return false;
    }
    // The upper bound is exclusive, so the index stays inside the list. The entry just shown can
    // be drawn again.
    VYRDataSelected = random.Range(0, static_cast<int>(data.size()));
    return true;
}

std::optional<LoadingTips::View> LoadingTips::ChangeLoadScreen(const std::vector<VYRLoadingScreenData>& data,
                                                               RandomStream& random, const Clock& clock, bool original)
{
    // Also catches an index left over from a longer list.
    if (VYRDataSelected < 0 || static_cast<std::size_t>(VYRDataSelected) >= data.size()) {
        return std::nullopt;
    }
    const VYRLoadingScreenData& entry = data[static_cast<std::size_t>(VYRDataSelected)];
    const bool special = entry.name == english::Vyr990TipName;
    View view;
    if (!entry.image.empty() || entry.imageSprite) {
        view.picture = Picture{entry.image, entry.imageSprite, entry.imagePos, entry.imageScale,
                               GroupAtSecondPosition(entry, original)};
    }
    view.darkBackground = entry.disableBackground;
    if (!entry.name.empty()) {
        view.title = special ? ScrambledTitle(random) : entry.name;
    }
    view.nextStepSeconds = entry.skipTime;

    // With two descriptions, the first two steps show one each; the third finds none left, sends
    // no description and selects the next entry.
    if (!entry.descriptions.empty() && static_cast<std::size_t>(desc) < entry.descriptions.size()) {
        view.description = entry.descriptions[static_cast<std::size_t>(desc)];
        ++desc;
        return view;
    }
    if (entry.descriptions.empty() && special) {
        // The line is drawn once and kept. Later steps scramble a copy of the kept line, so the
        // damage does not add up from step to step.
        if (!vyr990) {
            vyr990string = DrawVyr990Line(random, clock);
            vyr990 = true;
            view.description = vyr990string;
        } else {
            view.description = Scrambled(vyr990string, random);
        }
        return view;
    }
    // The entry is done: the next one shows at the next step, so this entry's last description stays one step
    // longer.
    desc = 0;
    // The view was already filled from the old entry, so the new choice first shows at the next
    // call.
    SelectRandom(data, random);
    return view;
}

} // namespace facility
