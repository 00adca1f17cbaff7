#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/render/Image.hpp"

namespace facility {

// Limits for images from outside (downloads, archives, player files): checked from the header before a
// single pixel is decoded.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::size_t maxBytes = 32U * 1024U * 1024U;
};

// Decodes a PNG or JPEG file into RGBA pixels, bottom row first. Anything else is refused.
Result<Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// The size of a PNG or JPEG file, from the same checks DecodeImage makes before it decodes; no pixels.
Result<Image> ReadImageSize(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// A PNG file of the image (rows turned back to top first).
Result<std::vector<std::uint8_t>> EncodePng(const Image& image);
Status WritePngFile(const std::string& path, const Image& image);

} // namespace facility
