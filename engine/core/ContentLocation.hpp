#pragma once

#include <filesystem>
#include <vector>

namespace facility {

// The folder the running program's file is in, read from the system; empty when the system does not say.
std::filesystem::path ProgramFolder();

// Where the built-in content is looked for, in order, for a program in `programFolder`: "data" beside the
// program (a build tree, an unpacked archive), then "../share/facility/data" (an installed game).
std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& programFolder);

// The first candidate that holds a "scenes" folder; the first candidate when none does, so that the load that
// follows names the folder it missed.
std::filesystem::path FindContentFolder(const std::filesystem::path& programFolder);

} // namespace facility
