/*
 * Turns PNG and JPEG bytes into RGBA pixels with the bottom row first, and writes such pixels as
 * PNG. DecodeImage runs ReadImageSize before anything else, so the byte limit, the signature, the
 * walk over the file's structure and the size limits all come before pixels are decoded. Encoding
 * works on a flipped copy and collects the file in memory before WritePngFile opens the target.
 */
#include "engine/services/render/ImageCodec.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A ceiling on either side inside stb_image, applied whatever ImageLimits allows. Like the other
// switches, it must be defined before the include that reads it.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBIW_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace facility {

namespace {

// Swaps rows in place from both ends towards the middle, so with 5 rows 0 and 4 swap, then 1 and
// 3, and row 2 stays. The buffer must hold width * height * 4 bytes.
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4U;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(stride * top),
                         pixels.begin() + static_cast<std::ptrdiff_t>(stride * (top + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(stride * bottom));
    }
}

constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t jpegSignature[] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The PNG decoder sizes its buffers from the chunk lengths a file claims, so a short file claiming a huge
// chunk would make it allocate gigabytes. Every chunk up to IEND must lie inside the bytes we have.
bool PngChunksFit(std::span<const std::uint8_t> bytes)
{
    // The caller has already matched the signature, so there are at least 8 bytes and the unsigned
    // subtraction below can't wrap.
    std::size_t offset = sizeof(pngSignature);
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each.
    while (bytes.size() - offset >= 12U) {
        const std::size_t length = (std::size_t{bytes[offset]} << 24U) | (std::size_t{bytes[offset + 1]} << 16U) |
                                   (std::size_t{bytes[offset + 2]} << 8U) | std::size_t{bytes[offset + 3]};
        // Compares with what is left instead of adding to the offset, so a huge length can't
        // overflow. In a 45-byte file at offset 8, the chunk may hold at most 45 - 8 - 12 = 25
        // bytes.
        if (length > bytes.size() - offset - 12U) {
            return false;
        }
        const bool end = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + 8), "IEND");
        if (end) {
            return true;
        }
        offset += 12U + length;
    }
    // The bytes ran out before an IEND chunk, so the file counts as cut short.
    return false;
}

std::size_t ReadBigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return (std::size_t{bytes[offset]} << 8U) | std::size_t{bytes[offset + 1]};
}

// The Huffman tables a file has defined so far: bit 4 * class + id, class 0 for DC and 1 for AC.
using DefinedTables = unsigned;

constexpr unsigned TableBit(unsigned tableClass, unsigned id) { return 1U << (tableClass * 4U + id); }

// A Huffman table segment: for each table, 16 code counts that a prefix code can hold (at most 256 codes,
// never more codes of a length than that length has room for) and the symbols they name.
bool HuffmanTablesSound(std::span<const std::uint8_t> segment, DefinedTables& defined)
{
    std::size_t offset = 0;
    while (offset < segment.size()) {
        // One byte of class and id, then the 16 counts.
        if (segment.size() - offset < 17U) {
            return false;
        }
        const unsigned tableClass = segment[offset] >> 4U;
        const unsigned id = segment[offset] & 0x0FU;
        if (tableClass > 1U || id > 3U) {
            return false;
        }
        std::size_t total = 0;
        std::size_t code = 0;
        for (std::size_t length = 1; length <= 16; ++length) {
            const std::size_t count = segment[offset + length];
            total += count;
            // code counts the prefixes used up at this length and doubles for the next. Two codes
            // of length 1 fill it (2 of 2); one more of length 2 makes 5 of 4 and is refused.
            code += count;
            if (count != 0 && code > (std::size_t{1} << length)) {
                return false;
            }
            code <<= 1U;
        }
        // The symbols follow the counts, one byte for each code, and must lie within the segment
        // too.
        if (total > 256U || segment.size() - offset - 17U < total) {
            return false;
        }
        defined |= TableBit(tableClass, id);
        offset += 17U + total;
    }
    return true;
}

// A scan decodes with the tables its components name, so each must have been defined before it: the decoder
// reads a table that was never defined from uninitialised memory. A progressive scan uses only the DC tables
// (its first DC pass) or only the AC tables.
bool ScanTablesDefined(std::span<const std::uint8_t> scan, bool progressive, DefinedTables defined)
{
    if (scan.empty()) {
        return false;
    }
    const std::size_t components = scan[0];
    // A count, two bytes per component and three closing bytes: 10 bytes for three components.
    if (scan.size() < 1U + 2U * components + 3U) {
        return false;
    }
    const std::uint8_t spectralStart = scan[1 + 2 * components];
    const std::uint8_t successiveHigh = scan[3 + 2 * components] >> 4U;
    // In a progressive file, a DC scan with a nonzero high value only refines earlier values with
    // plain bits, so it needs neither kind of table.
    const bool usesDc = !progressive || (spectralStart == 0 && successiveHigh == 0);
    const bool usesAc = !progressive || spectralStart != 0;
    for (std::size_t i = 0; i < components; ++i) {
        // The high half names the DC table and the low half the AC table: 0x11 asks for bits 1 and
        // 5 of the defined set.
        const std::uint8_t tables = scan[2 + 2 * i];
        if (usesDc && (defined & TableBit(0, tables >> 4U)) == 0) {
            return false;
        }
        if (usesAc && (defined & TableBit(1, tables & 0x0FU)) == 0) {
            return false;
        }
    }
    return true;
}

bool IsRestartMarker(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The JPEG decoder trusts the Huffman tables it reads (a table with more than 256 codes overruns its
// arrays), so every segment must fit the file, every table must be a possible prefix code and every scan must
// name tables that exist.
bool JpegSegmentsSound(std::span<const std::uint8_t> bytes)
{
    DefinedTables defined = 0;
    bool progressive = false;
    // Skips the two-byte start marker, which the caller's signature check has matched.
    std::size_t offset = 2;
    while (bytes.size() - offset >= 4U) {
        if (bytes[offset] != 0xFF) {
            return false;
        }
        const std::uint8_t marker = bytes[offset + 1];
        // A marker may be preceded by extra 0xFF fill bytes; stepping by one finds the real code.
        if (marker == 0xFF) {
            ++offset;
            continue;
        }
        if (marker == 0xD9) {
            return true;
        }
        // These markers stand alone with no length field, so reading one would misplace every
        // later segment.
        if (IsRestartMarker(marker) || marker == 0x01) {
            offset += 2;
            continue;
        }
        const std::size_t length = ReadBigEndian16(bytes, offset + 2);
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the 2
        // subtracted from what is left.
        if (length < 2U || length > bytes.size() - offset - 2U) {
            return false;
        }
        const std::span<const std::uint8_t> segment = bytes.subspan(offset + 4, length - 2U);
        if (marker == 0xC4 && !HuffmanTablesSound(segment, defined)) {
            return false;
        }
        // Once a progressive frame header is seen, the later scans are judged by the progressive
        // rule.
        progressive = progressive || marker == 0xC2;
        if (marker == 0xDA && !ScanTablesDefined(segment, progressive, defined)) {
            return false;
        }
        offset += 2U + length;
        if (marker == 0xDA) {
            // Compressed data follows a scan header without a length, so this searches for the
            // next marker. 0xFF 0x00 is a data byte and restart markers belong to the scan, so
            // neither ends it.
            while (bytes.size() - offset >= 2U &&
                   !(bytes[offset] == 0xFF && bytes[offset + 1] != 0 && !IsRestartMarker(bytes[offset + 1]))) {
                ++offset;
            }
        }
    }
    // An end marker in the last two bytes is also accepted here, because the loop needs four bytes
    // to go on.
    return true;
}

// Receives the PNG writer's output piece by piece; context is the vector that EncodePng passes in.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), first, first + size);
}

} // namespace

Result<Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    Result<Image> header = ReadImageSize(bytes, limits);
    if (!header.ok()) {
        return header;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        return Result<Image>::Error(std::string("image data is corrupt: ") + stbi_failure_reason());
    }
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4U);
    stbi_image_free(decoded);
    // The decoder delivers the top row first, while Image keeps the bottom row first.
    FlipRows(image.pixels, width, height);
    return image;
}

Result<Image> ReadImageSize(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    // stb takes the length as an int, so INT_MAX applies even when maxBytes is larger.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return Result<Image>::Error("image file is larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    const bool png = StartsWith(bytes, pngSignature);
    if (!png && !StartsWith(bytes, jpegSignature)) {
        return Result<Image>::Error("image is neither PNG nor JPEG");
    }
    if (png && !PngChunksFit(bytes)) {
        return Result<Image>::Error("PNG file is cut short or claims chunks longer than itself");
    }
    if (!png && !JpegSegmentsSound(bytes)) {
        return Result<Image>::Error("JPEG file has a segment past its end or an impossible Huffman table");
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads the dimensions without decoding pixels, so an oversized image is refused before its
    // pixel buffer is allocated.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        return Result<Image>::Error(std::string("image header is unreadable: ") + stbi_failure_reason());
    }
    if (width < 1 || height < 1 || width > limits.maxWidth || height > limits.maxHeight) {
        return Result<Image>::Error("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is over the limit of " + std::to_string(limits.maxWidth) + "x" +
                                    std::to_string(limits.maxHeight));
    }
    // Only the size is filled in: IsEmpty() is false on this result although pixels is empty, so
    // At() must not be used on it.
    Image image;
    image.width = width;
    image.height = height;
    return image;
}

Result<std::vector<std::uint8_t>> EncodePng(const Image& image)
{
    // The writer reads width * height * 4 bytes, so a buffer of any other size is refused.
    if (image.IsEmpty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4U) {
        return Result<std::vector<std::uint8_t>>::Error("image has no pixels to write");
    }
    std::vector<std::uint8_t> topFirst = image.pixels;
    FlipRows(topFirst, image.width, image.height);
    std::vector<std::uint8_t> file;
    if (stbi_write_png_to_func(AppendBytes, &file, image.width, image.height, 4, topFirst.data(), image.width * 4) ==
        0) {
        return Result<std::vector<std::uint8_t>>::Error("PNG encoding failed");
    }
    return file;
}

Status WritePngFile(const std::string& path, const Image& image)
{
    // Encoding comes before the file is opened, so a failed encode leaves an existing file
    // untouched; opening truncates it.
    Result<std::vector<std::uint8_t>> png = EncodePng(image);
    if (!png) {
        return png.status();
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // Closing flushes the remaining bytes, so the single test below covers a failed open, write or
    // flush.
    out.close();
    if (!out) {
        return Status::Error("could not write '" + path + "'");
    }
    return Status::Ok();
}

} // namespace facility
