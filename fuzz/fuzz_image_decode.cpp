#include <cstddef>
#include <cstdint>

#include "engine/services/render/ImageCodec.hpp"

// Images arrive from downloads and archives: any bytes must give an image within the limits or an error, and the
// size read from the header alone must be that of every image that decodes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const facility::ImageLimits limits{.maxWidth = 1024, .maxHeight = 1024, .maxBytes = 1U << 20U};
    const facility::Result<facility::Image> image = facility::DecodeImage({data, size}, limits);
    if (image.ok() && (image->width > limits.maxWidth || image->height > limits.maxHeight ||
                       image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4U)) {
        __builtin_trap();
    }
    const facility::Result<facility::Image> header = facility::ReadImageSize({data, size}, limits);
    if (image.ok() && (!header.ok() || header->width != image->width || header->height != image->height)) {
        __builtin_trap();
    }
    return 0;
}
