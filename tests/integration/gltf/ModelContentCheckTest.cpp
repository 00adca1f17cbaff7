/*
 * Runs the model content check over a temporary content folder and a single template, and compares
 * the problems it reports with those expected. The folder always holds one good model and one
 * broken one, so every report has a line for the broken file. Each case then sets the names on the
 * template's renderer and animation, and either adds a problem or leaves that one line alone.
 */
#include "engine/services/model/ModelContentCheck.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/ModelFixtures.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The stream is a temporary, closed at the end of the statement, so the file is complete when this
// returns.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Model_ContentCheck, EveryModelLoadsAndEveryNameATemplateGivesResolves)
{
    test::TempFolder content;
    std::filesystem::create_directories(content.path() / "models");
    Write(content.path() / "models" / "strip.gltf", test::ModelBytes(test::SkinnedStripModel()));
    Write(content.path() / "models" / "broken.glb", {'g', 'l', 'T', 'F', 2, 0, 0, 0});

    struct Case {
        const char* name;
        const char* rendererModel;
        const char* animationModel;
        const char* clip;
        // The start of the problem expected for the template. Empty means that nothing beyond the
        // broken file may be reported.
        const char* expected;
    };
    // With no animation model given, the clip is looked up in the animation library, which is how
    // "Wave" resolves.
    const Case cases[] = {
        {"a model that loads, with its clip", "strip.gltf", "strip.gltf", "bend", ""},
        {"a clip of the library", "strip.gltf", "", "Wave", ""},
        {"a renderer naming a missing model", "gone.glb", "", "", "SkinnedMeshRenderer.model: model 'gone.glb'"},
        {"a renderer naming a path", "../strip.gltf", "", "",
         "SkinnedMeshRenderer.model: model '../strip.gltf' is not a plain file name"},
        {"an animation naming a missing model", "strip.gltf", "gone.glb", "bend", "Animation.model: model 'gone.glb'"},
        {"a clip the model lacks", "strip.gltf", "strip.gltf", "dance",
         "Animation.clip: no clip \"dance\" in \"strip.gltf\""},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so the template of an earlier case is not checked again.
        test::HeadlessEngine headless;
        GameObject& figure = headless.scenes().CreateTemplate("Figure");
        figure.AddComponent<SkinnedMeshRenderer>().model = c.rendererModel;
        Animation& clips = figure.AddComponent<Animation>();
        clips.model = c.animationModel;
        clips.clip = c.clip;
        const GltfModelReader reader;
        ModelLibrary models(reader, content.path());
        AnimationLibrary library;
        ASSERT_TRUE(library.LoadText(R"({"clips": [{"name": "Wave", "length": 1}]})", "wave.json").empty());

        std::string found;
        // One line per problem, which lets the count of newlines below stand for the count of
        // problems.
        for (const ContentProblem& problem : CheckModelContent(models, library, headless.scenes())) {
            found += problem.Describe() + "\n";
        }
        // The file name comes twice: first in the place of the problem, then at the front of the
        // reader's own error.
        EXPECT_NE(found.find("models/broken.glb: broken.glb: "), std::string::npos) << c.name << ":\n" << found;
        if (*c.expected == '\0') {
            EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << c.name << ":\n" << found;
        } else {
            EXPECT_NE(found.find(std::string("templates: Figure: ") + c.expected), std::string::npos) << c.name << ":\n"
                                                                                                      << found;
        }
    }
}

} // namespace
} // namespace facility
