/*
 * Checks which entry paths count as safe, how a folder is listed and read as an archive, and how a
 * library shares open archives by path. The folder tests work on a small tree that is written to
 * the temp directory before each test and deleted after it. Reads take a byte cap, and a refused
 * read or open comes back as an empty Result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/services/archive/ArchiveLibrary.hpp"
#include "engine/services/archive/FolderArchive.hpp"

namespace facility {
namespace {

// Two dots are refused as a whole segment, not as text: a..b/c passes, while Assets/.. fails
// although it only leads back to the root.
TEST(Archive_Path, OnlyRelativePathsInsideTheArchiveAreSafe)
{
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"Assets/Textures/wall.png", true},
        {"sfx.ogg", true},
        {"a..b/c", true},
        {"", false},
        {"../evil", false},
        {"Assets/../../x", false},
        {"Assets/..", false},
        {"/etc/passwd", false},
        {"Assets\\..\\x", false},
        {"..", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeEntryPath(c.path), c.safe) << c.path;
    }
    // The length is passed because a plain literal would end at the null and test just the letter
    // a.
    EXPECT_FALSE(IsSafeEntryPath(std::string_view("a\0b", 3)));
}

class Archive_Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs apart, which matters because TearDown deletes the whole
        // tree.
        root = std::filesystem::temp_directory_path() / ("facility-archive-" + std::to_string(std::random_device{}()));
        Write("Assets/Textures/b.PNG", "bb");
        Write("Assets/Textures/a.png", "a");
        Write("Assets/Sounds/door.ogg", "oggdata");
        Write("Mod.json", "{}");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& path, const std::string& text)
    {
        // An ofstream does not create missing folders, so the parents have to exist first.
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

TEST_F(Archive_Folder, ListsSortedFilesAndReadsThemWithinTheCap)
{
    Result<std::shared_ptr<Archive>> archive = FolderArchive::Open(root);
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ((*archive)->Entries(), (std::vector<std::string>{"Assets/Sounds/door.ogg", "Assets/Textures/a.png",
                                                               "Assets/Textures/b.PNG", "Mod.json"}));
    Result<std::vector<std::uint8_t>> sound = (*archive)->Read("Assets/Sounds/door.ogg", 64);
    ASSERT_TRUE(sound);
    EXPECT_EQ(std::string(sound->begin(), sound->end()), "oggdata");
    // The file holds 7 bytes, so a cap of 3 refuses the read instead of cutting it short.
    EXPECT_FALSE((*archive)->Read("Assets/Sounds/door.ogg", 3)) << "larger than the cap";
    EXPECT_FALSE((*archive)->Read("Assets/none.png", 64));
    // This path leads back to a file that exists, so the read fails for its .. segment and not for
    // a missing file.
    EXPECT_FALSE((*archive)->Read("../" + root.filename().string() + "/Mod.json", 64));

    // The kind is matched without regard to case, so .png also finds b.PNG.
    const std::vector<ArchiveEntry> textures = (*archive)->ReadAllOfKind({".png"}, 64);
    ASSERT_EQ(textures.size(), 2U);
    EXPECT_EQ(textures[0].path, "Assets/Textures/a.png");
    EXPECT_EQ(textures[1].bytes.size(), 2U);
}

TEST_F(Archive_Folder, LibraryReusesAnOpenArchiveAndKeepsReadBytesAfterClosing)
{
    int opened = 0;
    ArchiveLibrary library([&opened](const std::filesystem::path& path) {
        ++opened;
        return FolderArchive::Open(path);
    });
    Result<std::shared_ptr<Archive>> first = library.Open(root);
    ASSERT_TRUE(first);
    // A different spelling of the same folder must find the open archive, so the opener's count
    // stays at 1.
    Result<std::shared_ptr<Archive>> again = library.Open(root / "Assets" / "..");
    ASSERT_TRUE(again);
    EXPECT_EQ(first->get(), again->get());
    EXPECT_EQ(opened, 1);

    Result<std::vector<std::uint8_t>> bytes = (*first)->Read("Mod.json", 16);
    library.Close(root);
    EXPECT_FALSE(library.IsOpen(root));
    EXPECT_EQ(bytes->size(), 2U);
    EXPECT_FALSE(library.Open(root / "missing"));
}

} // namespace
} // namespace facility
