#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// A pack's description, "Mod.json": the pack's title, version, size and the file name of its preview picture in
// the pack's folder. It comes from the pack repository or from a pack folder on the device, so it is read under a
// size cap and refused whole when "ModName" or "Version" is not a text, "Size" not a finite number, or "Image",
// when present, not a text.
//
//     {"ModName": "Rusted Halls", "Version": "1.2", "Size": 12.5, "Image": "preview.png"}
struct ModDescription {
    static constexpr std::size_t MaxBytes = 64U * 1024U;

    std::string ModName;
    std::string Version;
    double Size = 0.0;
    // Empty: the default picture.
    std::string Image;

    [[nodiscard]] static Result<ModDescription> Parse(std::string_view text);
    // The entry's second line: "Version: " + version + "\n Size: " + the size with up to 15 significant digits.
    [[nodiscard]] std::string Bottom() const;
};

} // namespace facility
