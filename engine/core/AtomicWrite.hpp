#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// Replaces the file at `path` with `bytes` so that a crash or a failed step never leaves a torn file: the
// bytes go to a temporary file in the same folder (see TemporaryFile, which also sweeps away the temporary
// files of interrupted writes), which is flushed and synced, then renamed over the target, and the folder is
// synced. On failure the temporary file is removed and the old file is untouched, except when only the final
// folder sync fails: the new contents are then in place but may not survive a power cut, and the failure is
// still reported.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       FileSteps& steps = FileSteps::System());

// As WriteFileAtomic, and the previous contents are kept as "<name>.bak" (replacing an older backup in one
// step) once the new contents are synced and before they replace the old ones, so a save that later proves bad
// can be recovered from its backup. Once a backup exists, one exists at every instant.
Status WriteFileAtomicWithBackup(const std::filesystem::path& path, std::string_view bytes,
                                 FileSteps& steps = FileSteps::System());

// The name of the backup that WriteFileAtomicWithBackup keeps beside `path`.
std::filesystem::path BackupPath(const std::filesystem::path& path);

} // namespace facility
