/*
 * Tests ZipArchive against zip files assembled byte by byte, so that entry names and sizes can
 * break the rules. BuildZip writes each entry's header and data, then the central directory, then
 * the end record, with checksums from Crc32. The tests open the result from disk or from memory
 * and check the listing, the size cap on reads, the refusal of paths that leave the archive, and
 * data that contradicts its headers.
 */
#include "engine/backends/libzip/ZipArchive.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Log.hpp"

namespace facility {
namespace {

// The checksum zip uses, worked out bit by bit from the low end: start with all ones, fold in each
// byte, invert at the end. Empty data gives 0.
std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : data) {
        // The cast stops a negative char from being sign-extended into the upper 24 bits.
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0U - 1 is all ones and 0U - 0 is zero, so the polynomial is applied just when the
            // bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

struct StoredEntry {
    std::string name;
    std::string data;
    std::uint32_t statedSize = 0; // 0: the real size
};

// Writes a zip file of stored (uncompressed) entries, names exactly as given, so a test can build the hostile
// archives no well-behaved tool would write.
std::vector<std::uint8_t> BuildZip(const std::vector<StoredEntry>& entries)
{
    // The directory must follow all entries yet needs the offset of each, so both are filled in
    // one pass and joined afterwards.
    BinaryWriter file;
    BinaryWriter directory;
    for (const StoredEntry& entry : entries) {
        // Taken before the header is written, since the directory points at the header. With
        // "Assets/Textures/wall.png" first, the next entry starts at 30 header bytes + 24 name
        // bytes + 4 data bytes = 58.
        const auto offset = static_cast<std::uint32_t>(file.data().size());
        const std::uint32_t crc = Crc32(entry.data);
        const auto size = entry.statedSize != 0 ? entry.statedSize : static_cast<std::uint32_t>(entry.data.size());
        const auto nameLength = static_cast<std::uint16_t>(entry.name.size());
        const std::uint16_t date = 0x21;
        // Little-endian, this comes out as 'P', 'K', 3, 4.
        file.WriteUInt32(0x04034B50);
        // Version needed, flags, method, time and date. Method 0 means stored, so the compressed
        // and real sizes that follow the checksum are the same number.
        for (const std::uint16_t field :
             {std::uint16_t{20}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, date}) {
            file.WriteUInt16(field);
        }
        for (const std::uint32_t field : {crc, size, size}) {
            file.WriteUInt32(field);
        }
        file.WriteUInt16(nameLength);
        file.WriteUInt16(0);
        file.WriteBytes({reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()});
        file.WriteBytes({reinterpret_cast<const std::uint8_t*>(entry.data.data()), entry.data.size()});

        // Repeats the local header's values, with the writer's version in front. A size that is
        // misstated is therefore misstated in both places.
        directory.WriteUInt32(0x02014B50);
        for (const std::uint16_t field :
             {std::uint16_t{20}, std::uint16_t{20}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, date}) {
            directory.WriteUInt16(field);
        }
        for (const std::uint32_t field : {crc, size, size}) {
            directory.WriteUInt32(field);
        }
        for (const std::uint16_t field :
             {nameLength, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}}) {
            directory.WriteUInt16(field);
        }
        directory.WriteUInt32(0);
        directory.WriteUInt32(offset);
        directory.WriteBytes({reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()});
    }
    // Must be read before the directory is appended, or it would point past it.
    const auto directoryOffset = static_cast<std::uint32_t>(file.data().size());
    file.WriteBytes(directory.data());
    file.WriteUInt32(0x06054B50);
    const auto count = static_cast<std::uint16_t>(entries.size());
    // Two disk numbers, then the entry count for this disk and in total.
    for (const std::uint16_t field : {std::uint16_t{0}, std::uint16_t{0}, count, count}) {
        file.WriteUInt16(field);
    }
    file.WriteUInt32(static_cast<std::uint32_t>(directory.data().size()));
    file.WriteUInt32(directoryOffset);
    file.WriteUInt16(0);
    return file.Take();
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Archive_Zip, PackEntriesListSortedAndLoad)
{
    // The random number keeps test runs at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("facility-pack-" + std::to_string(std::random_device{}()) + ".zip");
    // Out of order and with a folder entry, so the listing below proves both the sorting and that
    // folders are left out.
    const std::vector<std::uint8_t> zip = BuildZip({{"Assets/Textures/wall.png", "png!"},
                                                    {"Assets/", ""},
                                                    {"Assets/Sounds/Hum.ogg", "ogg"},
                                                    {"Assets/Textures/floor.png", "floor"}});
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), std::ssize(zip));

    Result<std::shared_ptr<Archive>> archive = ZipArchive::Open(path);
    // Removed before the first assertion so that a failure leaves nothing behind. The reads below
    // show that an open archive no longer needs the path.
    std::filesystem::remove(path);
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ((*archive)->Entries(), (std::vector<std::string>{"Assets/Sounds/Hum.ogg", "Assets/Textures/floor.png",
                                                               "Assets/Textures/wall.png"}));
    EXPECT_EQ(Text(*(*archive)->Read("Assets/Textures/wall.png", 1024)), "png!");
    EXPECT_EQ((*archive)->ReadAllOfKind({".png"}, 1024).size(), 2U);
    // "floor" has 5 bytes against a cap of 4: the read fails and does not return a shortened text.
    EXPECT_FALSE((*archive)->Read("Assets/Textures/floor.png", 4)) << "larger than the cap";
    EXPECT_FALSE(ZipArchive::Open(path)) << "the file is gone";
}

TEST(Archive_Zip, HostileEntriesAreRefused)
{
    ScopedLogCapture log;
    // One bad name does not cost the whole archive: it is dropped with a warning while the good
    // entry stays. "Assets/../../up" starts inside but climbs one level above the root.
    Result<std::shared_ptr<Archive>> archive = ZipArchive::OpenFromMemory(
        BuildZip({{"../evil.sh", "x"}, {"/etc/passwd", "x"}, {"Assets/../../up", "x"}, {"Assets/ok.txt", "fine"}}),
        "Hostile.zip");
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ((*archive)->Entries(), (std::vector<std::string>{"Assets/ok.txt"}));
    // The cap of 16 is ample for one byte, so size is not why this fails.
    EXPECT_FALSE((*archive)->Read("../evil.sh", 16));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Refused the entry '../evil.sh' of the archive 'Hostile.zip'"));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Refused the entry '/etc/passwd' of the archive 'Hostile.zip'"));
}

TEST(Archive_Zip, BrokenArchivesFailClearly)
{
    // Starts like a zip file but has no end record to find the directory by.
    const std::vector<std::uint8_t> garbage{'P', 'K', 3, 4, 0, 0};
    EXPECT_FALSE(ZipArchive::OpenFromMemory(garbage, "garbage.zip"));

    // The headers say 4 bytes, while 19 are stored and the checksum covers all 19. Opening still
    // succeeds, and the contradiction surfaces when the entry is read.
    Result<std::shared_ptr<Archive>> lying =
        ZipArchive::OpenFromMemory(BuildZip({{"Assets/a.txt", "longer than it says", 4}}), "Lying.zip");
    ASSERT_TRUE(lying) << lying.error();
    EXPECT_FALSE((*lying)->Read("Assets/a.txt", 1024));
}

} // namespace
} // namespace facility
