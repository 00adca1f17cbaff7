#pragma once

#include <filesystem>
#include <system_error>

namespace facility {

// Whether a screenshot asked for at `since` was written: the file is there and newer, so a picture an earlier
// run left behind does not count.
inline bool PictureWritten(const std::filesystem::path& path, std::filesystem::file_time_type since)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return !error && written >= since;
}

} // namespace facility
