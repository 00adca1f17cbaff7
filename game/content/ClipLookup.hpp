#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace facility {

// The two ways the game picks a clip out of a sound-table list by name. Both take the names of the list's
// entries in list order, an empty name standing for an empty entry (a pack file that was missing), and give
// the position of the first entry that matches. Letter case counts.
//
// A built-in clip is named after its asset ("Horror8"); a clip read from a pack keeps its file name with the
// extension ("Horror8.mp3"), so a look-up by part of a name finds both and a whole-name look-up finds only
// built-in clips.

// By part of the name: the first entry whose name contains the text. The list order is the tie-break, which
// is why "Horror1" must come before "Horror10" in a list.
std::optional<std::size_t> FindClipByPart(std::span<const std::string> names, std::string_view text);

// By whole name: the first entry whose name equals the text.
std::optional<std::size_t> FindClipByName(std::span<const std::string> names, std::string_view text);

// The breach alarm is the clip named "Alarm", whether built in or from a pack: "Alarm.ogg", or "Alarm"
// followed by the pack's audio extension (".mp3" by default), which an Ogg-only test would miss.
bool IsBreachAlarmName(std::string_view name, std::string_view packAudioExtension);

} // namespace facility
