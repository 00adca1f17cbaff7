/*
 * Builds the built-in loading-screen tips anew on each call, passing each title and its lines of
 * text through one helper that fills in the settings the tips share.
 */
#include "game/gameflow/BuiltInLoadingTips.hpp"

#include "game/content/EnglishTexts.hpp"

namespace facility {

namespace {

constexpr float TipSeconds = 7.0F;

// Both arguments are taken by value and moved into the record, so a temporary handed in is not
// copied on the way. A setting changed here changes for the whole list.
VYRLoadingScreenData Tip(std::string name, std::vector<std::string> descriptions)
{
    return {.name = std::move(name),
            .descriptions = std::move(descriptions),
            .image = {},
            .skipTime = TipSeconds,
            .imagePos = {0.0F, 0.0F},
            .imageScale = {1.0F, 1.0F},
            .disableBackground = true};
}

} // namespace

std::vector<VYRLoadingScreenData> BuiltInLoadingTips()
{
    // The last entry takes its title from the English texts and has an empty description list, so
    // code that picks a line from descriptions must cope with a count of zero.
    return {
        Tip("VYR-173", {"The statue moves only while nobody looks at it.",
                        "Every blink gives it a moment. Keep your eyes open when it is near.",
                        "It stands still while it is in sight, however close it has come."}),
        Tip("VYR-106", {"It waits a long time before it rises out of the floor beneath you.",
                        "It walks through walls. Running far enough away is the only escape.",
                        "Its containment room can hold it again, if the magnets are engaged in time."}),
        Tip("VYR-096", {"Do not look at its face.", "Once it has seen you, no door will stop it."}),
        Tip("VYR-049", {"A slow walker that talks while it searches the corridors.",
                        "It opens doors by its own rules and kills at arm's length."}),
        Tip("Blinking", {"Your eyes close on their own when the blink meter runs out.",
                         "Sprinting tires you; keep some stamina for when you need to get away."}),
        Tip("Keycards", {"Doors to the containment chambers need a keycard of a high enough level.",
                         "Codes are written down somewhere in the facility. Read the documents you find."}),
        Tip(std::string(english::Vyr990TipName), {}),
    };
}

} // namespace facility
