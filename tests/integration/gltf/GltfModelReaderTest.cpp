/*
 * Feeds glTF models to the reader and checks both what it builds and what it refuses. One small
 * fixture, a skinned strip of six vertices and two joints, serves as the good model; the refusal
 * cases each edit a fresh copy of its JSON, or lower a limit, and look for a telling part of the
 * error. The last test turns to the model files in the data folder and holds them to rules on
 * clips, skins and size.
 */
#include "engine/backends/gltf/GltfModelReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/FileSystem.hpp"
#include "tests/support/ModelFixtures.hpp"

namespace facility {
namespace {

using nlohmann::json;

// Turns the JSON into file bytes and reads them under the name that errors must begin with. The
// bytes are gone once this returns, so the tests look at a model that has outlived its input.
Result<ModelData> Read(const json& model, const ModelLimits& limits = {})
{
    const std::vector<std::uint8_t> bytes = test::ModelBytes(model);
    return GltfModelReader(limits).Read(bytes, "strip.gltf");
}

TEST(Gltf_Reader, ReadsTheSkinnedStripInTheGamesLeftHandedSpace)
{
    const Result<ModelData> read = Read(test::SkinnedStripModel());
    ASSERT_TRUE(read.ok()) << read.error();
    const ModelData& model = *read;

    ASSERT_EQ(model.nodes.size(), 3U);
    EXPECT_EQ(model.NodePath(2), "Root/Tip");
    EXPECT_EQ(model.FirstMeshNode(), 0);
    EXPECT_EQ(model.nodes[2].position, Vector3(0.0F, 1.0F, 0.0F));

    ASSERT_EQ(model.meshes.size(), 1U);
    const MeshData& strip = model.meshes[0].data;
    ASSERT_EQ(strip.vertices.size(), 6U);
    // x is mirrored: the file's first vertex at x = -0.1 stands at +0.1.
    EXPECT_EQ(strip.vertices[0], Vector3(0.1F, 0.0F, 0.0F));
    // The mirror flips x alone, so a normal along z comes through unchanged.
    EXPECT_EQ(strip.normals[0], Vector3(0.0F, 0.0F, 1.0F));
    // Mirroring turns each triangle over, so two of its corners swap.
    ASSERT_EQ(strip.subMeshes.size(), 1U);
    EXPECT_EQ(std::vector<std::uint32_t>(strip.subMeshes[0].begin(), strip.subMeshes[0].begin() + 3),
              (std::vector<std::uint32_t>{0, 2, 1}));
    // Vertex joints count within the skin's joint list, not among the nodes: 1 here means
    // joints[1], which is node 2, the tip.
    EXPECT_EQ(strip.jointIndices[4][0], 1);
    EXPECT_EQ(strip.jointWeights[4], Vector4(1.0F, 0.0F, 0.0F, 0.0F));
    ASSERT_EQ(model.meshes[0].materials, std::vector<int>{0});
    EXPECT_EQ(model.materials[0].baseColor, Color(1.0F, 0.1F, 0.1F, 1.0F));

    ASSERT_EQ(model.skins.size(), 1U);
    EXPECT_EQ(model.skins[0].joints, (std::vector<int>{1, 2}));
    // An inverse bind matrix takes model space to the joint's own space, so the joint's bound
    // position must land on the origin.
    const Vector4 tipBind = model.skins[0].inverseBindMatrices[1] * Vector4(0.0F, 1.0F, 0.0F, 1.0F);
    EXPECT_NEAR(glm::length(Vector3(tipBind)), 0.0F, 1e-6F) << "the tip's joint sits at y = 1 as bound";

    ASSERT_EQ(model.clips.size(), 1U);
    const ModelClip& bend = model.clips[0];
    EXPECT_EQ(bend.name, "bend");
    EXPECT_EQ(bend.wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(bend.length, 1.0F);
    ASSERT_EQ(bend.channels.size(), 1U);
    // The file's quarter turn about +z takes its up to its -x, which is the game's +x.
    const Vector3 bent = bend.channels[0].rotations[1] * Vector3(0.0F, 1.0F, 0.0F);
    EXPECT_NEAR(bent.x, 1.0F, 1e-5F);
    EXPECT_NEAR(bent.y, 0.0F, 1e-5F);
}

TEST(Gltf_Reader, RefusesBrokenFilesWithAnErrorThatSaysWhy)
{
    struct Case {
        const char* name;
        // Edits the good model in place to bring in one fault.
        std::function<void(json&)> breakIt;
        // A part of the error text. An empty string is found in any text, so such a case asks only
        // for a refusal.
        const char* expected;
        ModelLimits limits{};
    };
    // The edits address the fixture by position: accessor 1 holds normals, 4 the indices and 5 the
    // inverse binds, so reordering the fixture changes what a case breaks. Node 2 is already a
    // child of node 1. Naming it under node 0 gives it a second parent, and giving it node 1 as a
    // child closes a loop.
    const Case cases[] = {
        {"normals fewer than positions", [](json& m) { m["accessors"][1]["count"] = 5; }, "elements where 6"},
        {"an index past the last vertex",
         [](json& m) {
             // The strip has six vertices, so 5 is the last valid index and 9 lies past it.
             m["meshes"][0]["primitives"][0]["indices"] = test::AddShortAccessor(m, {0, 1, 9}, "SCALAR");
         },
         "past the last vertex"},
        {"indices reaching past their view", [](json& m) { m["accessors"][4]["byteOffset"] = 2; },
         "reaches past the end of its buffer view"},
        {"an accessor past its view", [](json& m) { m["accessors"][0]["count"] = 7; }, "reaches past the end"},
        {"a view past its buffer", [](json& m) { m["bufferViews"][0]["byteLength"] = 100000; }, ""},
        {"a skin naming a missing node", [](json& m) { m["skins"][0]["joints"][1] = 7; }, "does not exist"},
        {"a mesh naming a joint its skin lacks",
         [](json& m) {
             // Four joint slots for each of the six vertices. The 5 is the seventeenth value, the
             // first slot of vertex 4, which carries that vertex's full weight, while the skin's
             // two joints allow only 0 and 1.
             m["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = test::AddShortAccessor(
                 m, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
         },
         "names a joint its skin does not have"},
        {"inverse binds fewer than joints", [](json& m) { m["accessors"][5]["count"] = 1; }, "elements where 2"},
        {"a node with two parents", [](json& m) { m["nodes"][0]["children"] = {2}; }, "more than one parent"},
        {"a node that is its own ancestor", [](json& m) { m["nodes"][2]["children"] = {1}; }, "own ancestor"},
        {"a child past the end", [](json& m) { m["nodes"][1]["children"] = {9}; }, "past the end"},
        {"a buffer in another file", [](json& m) { m["buffers"][0]["uri"] = "strip.bin"; }, "not a readable"},
        {"lines instead of triangles", [](json& m) { m["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles"},
        {"key times out of order",
         [](json& m) {
             m["animations"][0]["samplers"][0]["input"] = test::AddFloatAccessor(m, {1, 0}, "SCALAR");
         },
         "out of order"},
        {"keys of the wrong type", [](json& m) { m["animations"][0]["samplers"][0]["input"] = 3; },
         "wrong element type"},
        {"an unknown wrap mode", [](json& m) { m["animations"][0]["extras"]["wrapMode"] = "Bounce"; }, "wrap mode"},
        {"a name holding a slash", [](json& m) { m["nodes"][2]["name"] = "Tip/Top"; }, "holds a '/'"},
        {"more joints than the renderer skins", [](json&) {}, "more than 1", {.maxJoints = 1}},
        {"a file past the size cap", [](json&) {}, "larger than 64 bytes", {.maxFileBytes = 64}},
    };
    for (const Case& c : cases) {
        json model = test::SkinnedStripModel();
        c.breakIt(model);
        const Result<ModelData> read = Read(model, c.limits);
        // Has to stop the test on a model that was read, as the lines below ask for its error.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().find(c.expected), std::string::npos) << c.name << ": " << read.error();
        // rfind with start 0 can match only at the front, so this tests for a prefix.
        EXPECT_EQ(read.error().rfind("strip.gltf: ", 0), 0U) << c.name << ": the error names the file";
    }
}

TEST(Gltf_Reader, RefusesBytesThatAreNoModel)
{
    // One input begins like a binary glTF, one is JSON that breaks off inside a string, and the
    // last is empty.
    const std::vector<std::uint8_t> garbage = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    const std::vector<std::uint8_t> notJson = {'{', '"', 'a'};
    for (const auto& bytes : {garbage, notJson, std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(GltfModelReader().Read(bytes, "broken").ok());
    }
}

TEST(Gltf_Reader, EveryBuiltInModelLoadsWithinTheLimits)
{
    // A relative path, so the test must run from the directory that holds data.
    const std::filesystem::path folder = "data/models";
    // Counted so that the humanoid checks cannot pass merely because no file name matched.
    int humanoids = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(entry.path(), 1U << 24U);
        ASSERT_TRUE(bytes.ok()) << name;
        const Result<ModelData> read = GltfModelReader().Read(*bytes, name);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_GE(read->FirstMeshNode(), 0) << name;
        if (name.starts_with("humanoid_")) {
            ++humanoids;
            std::vector<std::string> clips;
            for (const ModelClip& clip : read->clips) {
                clips.push_back(clip.name);
            }
            // The comparison covers order as well as names, so the clips must come in this
            // sequence with none extra.
            EXPECT_EQ(clips, (std::vector<std::string>{"attack", "death", "idle", "run", "walk"})) << name;
            ASSERT_EQ(read->skins.size(), 1U) << name;
        } else {
            EXPECT_TRUE(read->skins.empty()) << name;
        }
        // Sizes in metres: nothing a room holds is past a few metres across.
        MeshData mesh = read->meshes[0].data;
        mesh.RecalculateBounds();
        // This is the diagonal of the box, which is stricter than a limit on each side: 3 by 3 by
        // 3 metres gives about 5.2 and fails.
        EXPECT_LT(glm::length(mesh.bounds.Size()), 5.0F) << name;
    }
    EXPECT_EQ(humanoids, 4);
}

} // namespace
} // namespace facility
