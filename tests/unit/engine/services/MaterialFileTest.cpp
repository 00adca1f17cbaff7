/*
 * Checks the reading of JSON text into a material, or into an error that names the file and, where
 * a key is at fault, that key. Parse takes the text and a file name used for messages, and its
 * result must be tested with ok() before the material is read. The last test runs the same parser
 * over the files in data/materials and checks that the textures they name exist as PNG files.
 */
#include "engine/services/render/MaterialFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/render/ShaderNames.hpp"

namespace facility {
namespace {

TEST(Render_MaterialFile, ReadsEveryKeyAndDefaultsTheRest)
{
    const auto full = MaterialFile::Parse(R"({"shader": "Standard", "color": [0.5, 0.25, 1], "blend": "Additive",
        "mainTexture": "floor", "textureScale": [4, -2], "normalMap": "floor_normal", "specularMap": "floor.spec",
        "lightMap": "room-light", "specular": 0.3, "glossiness": 1})",
                                          "full.json");
    // Stops the test on a failed parse, since the lines below reach into the parsed material.
    ASSERT_TRUE(full.ok()) << full.error();
    EXPECT_EQ(full->shader, ShaderNames::standard);
    EXPECT_EQ(full->color, Color(0.5F, 0.25F, 1.0F, 1.0F)) << "three channels leave alpha at 1";
    EXPECT_EQ(full->blend, BlendMode::Additive);
    EXPECT_EQ(full->mainTexture, "floor");
    // A scale may be negative but not zero: the refusal test below has [0, 1] turned down.
    EXPECT_EQ(full->textureScale, Vector2(4.0F, -2.0F)) << "a negative scale mirrors";
    EXPECT_EQ(full->normalMap, "floor_normal");
    EXPECT_EQ(full->specularMap, "floor.spec");
    EXPECT_EQ(full->lightMap, "room-light");
    EXPECT_FLOAT_EQ(full->specular, 0.3F);
    EXPECT_FLOAT_EQ(full->glossiness, 1.0F);

    const auto empty = MaterialFile::Parse("{}", "empty.json");
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_EQ(empty->shader, ShaderNames::diffuse);
    EXPECT_EQ(empty->blend, BlendMode::Opaque);
    // A negative value marks a highlight the file left unset. Refusing a "specular" of -1, as
    // tested below, keeps a file from writing that mark itself.
    EXPECT_LT(empty->specular, 0.0F) << "the shader's own highlight";
}

TEST(Render_MaterialFile, RefusesWhatIsNotAMaterialAndSaysWhere)
{
    struct Case {
        const char* name;
        const char* text;
        // Text the error must contain, so a case fails if its input is refused for another reason,
        // such as a different key.
        const char* mentions;
    };
    const Case cases[] = {
        {"not JSON", "{", "bad.json"},
        {"a list", "[]", "one object"},
        {"unknown key", R"({"colour": [1, 1, 1]})", "\"colour\""},
        {"unknown shader", R"({"shader": "Fancy"})", "\"shader\""},
        {"colour out of range", R"({"color": [2, 0, 0]})", "\"color\""},
        {"colour too short", R"({"color": [1, 0]})", "\"color\""},
        {"colour of text", R"({"color": ["red", 0, 0]})", "\"color\""},
        {"unknown blend", R"({"blend": "Multiply"})", "\"blend\""},
        {"texture path", R"({"mainTexture": "../secret"})", "\"mainTexture\""},
        {"texture in a folder", R"({"normalMap": "a/b"})", "\"normalMap\""},
        {"empty texture name", R"({"lightMap": ""})", "\"lightMap\""},
        {"zero scale", R"({"textureScale": [0, 1]})", "\"textureScale\""},
        {"negative specular", R"({"specular": -1})", "\"specular\""},
        {"glossiness above 1", R"({"glossiness": 1.5})", "\"glossiness\""},
    };
    for (const Case& c : cases) {
        const auto parsed = MaterialFile::Parse(c.text, "bad.json");
        ASSERT_FALSE(parsed.ok()) << c.name;
        EXPECT_NE(parsed.error().find(c.mentions), std::string::npos) << c.name << ": " << parsed.error();
        EXPECT_NE(parsed.error().find("bad.json"), std::string::npos) << c.name;
    }
    // One byte past the limit is enough to be refused.
    EXPECT_FALSE(MaterialFile::Parse(std::string(MaterialFile::maxBytes + 1, ' '), "big.json").ok()) << "too large";
}

TEST(Render_MaterialFile, EveryBuiltInMaterialReads)
{
    int read = 0;
    // The path is relative, so the test has to run from the folder that holds data.
    for (const auto& entry : std::filesystem::directory_iterator("data/materials")) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const auto parsed = MaterialFile::Parse(text.str(), entry.path().filename().string());
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        for (const std::string* texture : {&parsed->mainTexture, &parsed->normalMap}) {
            // An empty name means the material has no such texture, so there is no file to look
            // for.
            if (parsed.ok() && !texture->empty()) {
                EXPECT_TRUE(std::filesystem::exists("data/textures/" + *texture + ".png"))
                    << entry.path() << " names " << *texture;
            }
        }
        // Counts the files so that an empty folder, where the loop checks nothing, does not pass.
        ++read;
    }
    EXPECT_GT(read, 0) << "the materials folder is found";
}

} // namespace
} // namespace facility
