#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace facility {

// Pixels in 8-bit RGBA, the bottom row first (texture coordinate v = 0 is the first row), as GL reads
// and writes them. Decoders and the PNG writer turn rows over at the file boundary.
struct Image {
    std::string name{};
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels{};

    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The four channels of the pixel at (x, y) counted from the bottom-left corner.
    [[nodiscard]] const std::uint8_t* At(int x, int y) const
    {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4U;
    }
};

} // namespace facility
