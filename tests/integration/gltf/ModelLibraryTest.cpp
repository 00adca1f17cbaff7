/*
 * Compares a model library that reads files on first use with one that reads them ahead on a
 * worker thread. Both use a reader that counts its calls and notes which thread made them, so the
 * test can tell where each read happened as well as whether the results agree.
 */
#include "engine/services/model/ModelLibrary.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/backends/gltf/GltfModelReader.hpp"
#include "tests/support/ModelFixtures.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The glTF reader, counting the files it reads and those it reads on a thread other than the test's.
class WatchedReader final : public ModelReader {
public:
    [[nodiscard]] const ModelLimits& limits() const override { return inner.limits(); }
    [[nodiscard]] Result<ModelData> Read(std::span<const std::uint8_t> bytes, const std::string& name) const override
    {
        ++reads;
        // Compared with the id stored when the fixture was built, which happens on the thread that
        // runs the test.
        if (std::this_thread::get_id() != testThread) {
            ++readsElsewhere;
        }
        return inner.Read(bytes, name);
    }

    GltfModelReader inner;
    std::thread::id testThread = std::this_thread::get_id();
    // Mutable because Read is const, and atomic because the worker counts here too.
    mutable std::atomic<int> reads = 0;
    mutable std::atomic<int> readsElsewhere = 0;
};

// A content folder with the skinned strip as "strip.gltf" and a file that is no model as "broken.glb".
class Model_Library : public testing::Test {
protected:
    Model_Library()
    {
        std::filesystem::create_directories(content.path() / "models");
        Write("strip.gltf", test::ModelBytes(test::SkinnedStripModel()));
        Write("broken.glb", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'});
    }

    void Write(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(content.path() / "models" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    test::TempFolder content;
    WatchedReader reader;
};

TEST_F(Model_Library, ModelsReadAheadAreTheModelsReadOnFirstUse)
{
    ModelLibrary onUse(reader, content.path());
    const Result<const LoadedModel*> strip = onUse.Load("strip.gltf");
    ASSERT_TRUE(strip.ok()) << strip.error();
    const Result<const LoadedModel*> broken = onUse.Load("broken.glb");
    ASSERT_FALSE(broken.ok());
    ASSERT_EQ(reader.readsElsewhere, 0);

    // Only the total needs a reset; the count of reads elsewhere was just found to be 0.
    reader.reads = 0;
    // A second library, so that nothing the first one loaded can answer for it.
    ModelLibrary ahead(reader, content.path());
    ahead.ReadAhead();
    const Result<const LoadedModel*> stripAhead = ahead.Load("strip.gltf");
    ASSERT_TRUE(stripAhead.ok()) << stripAhead.error();
    // Only the strip has been asked for so far, so this also expects the whole read-ahead to be
    // finished once that first Load returns.
    EXPECT_EQ(reader.readsElsewhere, 2) << "both files were read by the worker";
    EXPECT_EQ((*stripAhead)->data().nodes.size(), (*strip)->data().nodes.size());
    EXPECT_EQ((*stripAhead)->data().meshes.size(), (*strip)->data().meshes.size());
    EXPECT_EQ((*stripAhead)->data().clips.size(), (*strip)->data().clips.size());
    EXPECT_EQ(ahead.Load("broken.glb").error(), broken.error()) << "a file the worker could not read says why";
    // The same pointer, not an equal model: a second Load hands out the model already held.
    EXPECT_EQ(ahead.Load("strip.gltf").value(), *stripAhead);
    // Two reads by the worker and one more when Load asks for broken.glb make 3. The strip's two
    // Loads add none.
    EXPECT_EQ(reader.reads, 3) << "each file read once by the worker, the broken one again on use";
}

} // namespace
} // namespace facility
