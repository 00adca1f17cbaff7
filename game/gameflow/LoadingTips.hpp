#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/gameflow/VYRLoadingScreenData.hpp"

namespace facility {

class RandomStream;

// The loading screen's cycle of tips: each step shows the selected entry's picture, title and next
// description, and says when the next step is due. The entry "VYR-990" gets a scrambled title each step and,
// without descriptions, one unsettling line that never leaves. The draws come from the stream the caller
// passes: the cosmetic one, so that tips never change what a seed builds.
class LoadingTips {
public:
    // The date and time the "VYR-990" line may quote: local "yyyy MM dd" and universal "HH:mm".
    struct Clock {
        std::string localDate;
        std::string universalTime;
    };
    struct Picture {
        std::string image;
        SpriteId sprite{};
        Vector2 position{0.0F, 0.0F};
        Vector2 scale{1.0F, 1.0F};
        // The progress group moves to the screen's second position instead of its first, so the bar clears
        // a picture in the lower right.
        bool groupAtSecondPosition = false;
    };
    // What one step shows; an empty optional leaves that part as it is.
    struct View {
        std::optional<Picture> picture; // none: the picture is tinted black
        bool darkBackground = false;
        std::optional<std::string> title;
        std::optional<std::string> description;
        double nextStepSeconds = 0.0;
    };

    // A new entry drawn evenly from the list; false, with nothing selected, when the list is empty.
    bool SelectRandom(const std::vector<VYRLoadingScreenData>& data, RandomStream& random);
    // One step of the cycle over the list the entry was selected from; none when nothing is selected.
    // `original`: the built-in content is active, whose pictures are placed in pixels rather than by sides.
    std::optional<View> ChangeLoadScreen(const std::vector<VYRLoadingScreenData>& data, RandomStream& random,
                                         const Clock& clock, bool original);

    // The state the loading screen keeps across its enables within a scene.
    int VYRDataSelected = -1; // index into the list, -1 for none
    int desc = 0;             // the next description to show
    bool vyr990 = false;      // the special line has been drawn
    std::string vyr990string; // the special line
};

} // namespace facility
