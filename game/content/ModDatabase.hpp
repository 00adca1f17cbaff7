#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// The pack repository's list of packs, "Database.json": a JSON object whose "names" holds the folder name of
// every pack, in the repository's order. Read under a size cap; refused whole when "names" is no array of texts
// or holds more than MaxNames entries. The names are not checked here: each is checked as a pack name where it
// is used.
//
//     {"names": ["RustedHalls", "QuietWard"]}
struct ModDatabase {
    static constexpr std::size_t MaxBytes = 1024U * 1024U;
    static constexpr std::size_t MaxNames = 4096;

    std::vector<std::string> names;

    [[nodiscard]] static Result<ModDatabase> Parse(std::string_view text);
};

} // namespace facility
