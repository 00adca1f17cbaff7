/*
 * Checks that methods which content and code call by name really exist on the registered
 * components. One test loads a small folder with right and wrong names and compares the complete
 * list of problems. The other two guard the table of timed calls from both sides: its rows must
 * name registered methods, and the calls found in the source text must have a row. The first two
 * share an engine with the engine's and the game's components registered, since a name can only be
 * resolved against registered types.
 */
#include "game/content/NamedMembers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/app/EngineModules.hpp"
#include "game/GameComponents.hpp"
#include "game/content/TimedCallNames.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// Turns the problems into their printed lines, so that a failed comparison shows readable text and
// the order is compared too.
std::vector<std::string> Described(const std::vector<ContentProblem>& problems)
{
    std::vector<std::string> lines;
    for (const ContentProblem& problem : problems) {
        lines.push_back(problem.Describe());
    }
    return lines;
}

struct RegisteredGame {
    test::HeadlessEngine headless;

    RegisteredGame()
    {
        EXPECT_TRUE(RegisterEngineComponents(headless.engine().components()));
        EXPECT_TRUE(RegisterGameComponents(headless.engine().components()));
    }

    // The folder is loaded first so that its templates exist in the scenes when the check looks at
    // them. The load itself must report nothing; otherwise the returned problems would not tell
    // the whole story.
    std::vector<ContentProblem> Check(const std::filesystem::path& data)
    {
        ContentLoader loader(headless.scenes(), headless.engine().components());
        EXPECT_TRUE(loader.LoadFolder(data).empty());
        return CheckNamedMembers(data, headless.scenes(), headless.engine().components());
    }
};

// "Good" and "Fine" are the controls: the whole list is compared, so a line for either of them
// fails the test. "Misspelt" swaps two letters of OpenNTF, "Elsewhere" names a component its
// target does not carry, and "minifix" differs from "miniFix" in letter case alone, which is
// enough to be a problem.
TEST(Content_NamedMembers, AMisspeltMethodOfAButtonOrAnAnimationEventIsAProblem)
{
    test::TempFolder data;
    data.Write("templates/panel.json", R"({
        "children": [
            {"name": "Door", "components": [{"type": "DoorScript"}]},
            {"name": "Good", "components": [{"type": "Button", "fields": {
                "onClickTargets": ["panel/Door"], "onClickMethods": ["DoorScript.OpenNTF"]}}]},
            {"name": "Misspelt", "components": [{"type": "Button", "fields": {
                "onClickTargets": ["panel/Door"], "onClickMethods": ["DoorScript.OpenNFT"]}}]},
            {"name": "Elsewhere", "components": [{"type": "Button", "fields": {
                "onClickTargets": ["panel/Door"], "onClickMethods": ["testhand.CheckObstacle"]}}]}
        ]
    })");
    data.Write("animations/panel.json", R"({"clips": [
        {"name": "Fine", "length": 1, "curves": [], "events": [{"time": 1, "method": "miniFix"}]},
        {"name": "Typo", "length": 1, "curves": [], "events": [{"time": 1, "method": "minifix"}]}
    ]})");
    RegisteredGame game;
    EXPECT_EQ(
        Described(game.Check(data.path())),
        (std::vector<std::string>{
            "templates/panel.json: panel/Misspelt: Button.onClickMethods[0]: DoorScript has no method "
            "\"OpenNFT\" callable by name",
            "templates/panel.json: panel/Elsewhere: Button.onClickMethods[0]: the target \"Door\" has no testhand",
            "animations: Typo: events: no component type has the method \"minifix\" that the event calls",
        }));
}

// The folder is empty and nothing is loaded, so a reported line can only come from the table of
// timed calls.
TEST(Content_NamedMembers, EveryTimedCallTheCodeMakesByNameIsRegistered)
{
    test::TempFolder empty;
    RegisteredGame game;
    EXPECT_EQ(Described(CheckNamedMembers(empty.path(), game.headless.scenes(), game.headless.engine().components())),
              std::vector<std::string>{});
}

// The table the content check reads is the code's own list: every timed call by name in a component's source file
// (one class per file) has its row.
TEST(Content_NamedMembers, TheTimedCallTableListsEveryTimedCallInTheCode)
{
    // Without the variable the source tree is looked for in the working folder, and the assertion
    // below fails if "game" is not there. That keeps the scan from passing because it found no
    // files.
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    const std::filesystem::path game = std::filesystem::path(source != nullptr ? source : ".") / "game";
    ASSERT_TRUE(std::filesystem::is_directory(game));
    // Finds only calls whose first argument is a literal name right after the bracket; group 1 is
    // that name. The raw string needs its own delimiter because the pattern itself contains a
    // bracket followed by a quote, which would end a plain one.
    const std::regex call(R"re(\b(?:Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\("(\w+)")re");
    std::set<std::pair<std::string, std::string>> listed;
    for (const TimedCallName& entry : TimedCallNames()) {
        listed.emplace(entry.type, entry.method);
    }
    std::vector<std::string> missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The file name stands for the component type: a call in DoorScript.cpp is looked up under
        // "DoorScript". A second class in the same file would be looked up under the wrong type.
        const std::string type = entry.path().stem().string();
        for (auto found = std::sregex_iterator(text.begin(), text.end(), call); found != std::sregex_iterator();
             ++found) {
            if (!listed.contains({type, (*found)[1].str()})) {
                missing.push_back(type + "." + (*found)[1].str());
            }
        }
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

} // namespace
} // namespace facility
