/*
 * Exercises a console component that reads an input field, writes to a text element and shows or
 * hides its panel. The rig wires these by hand and steps the engine once before a test begins.
 * Commands are then run by filling the field and calling the component directly, while the key
 * that opens the panel goes through input events and engine frames. The table tests build a new
 * rig for each row, because the output text and the player's position carry over from one command
 * to the next.
 */
#include "game/gameflow/Console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Text.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// The first console in a scene of its own: its panel, its line and its output text, a player and a room.
struct OldConsoleRig {
    test::HeadlessEngine headless;
    Input input;
    Console* console = nullptr;
    GameObject* panel = nullptr;
    ui::InputField* line = nullptr;
    ui::Text* output = nullptr;
    GameObject* player = nullptr;

    OldConsoleRig()
    {
        SceneManager& scenes = headless.scenes();
        // The input service has to be in place before the first frame, as the console's key
        // handling runs during frames.
        headless.engine().services().Provide(input);
        GameObject& root = scenes.CreateObject("Console");
        console = &root.AddComponent<Console>();
        panel = &scenes.CreateObject("Panel", &root.transform());
        line = &scenes.CreateObject("Line", &panel->transform()).AddComponent<ui::InputField>();
        output = &scenes.CreateObject("Output", &panel->transform()).AddComponent<ui::Text>();
        console->console = *panel;
        console->field = *line;
        console->WriteLineTEXT = *output;
        player = &scenes.CreateObject("Player");
        player->SetTag("Player");
        GameObject& room = scenes.CreateObject("StartRoom");
        // Teleport finds its target by tag: the word to type is 'start', not the object's name
        // 'StartRoom'.
        room.SetTag("start");
        room.transform().SetPosition({10.0F, 0.0F, 20.0F});
        Frame();
    }

    void Frame(const std::vector<InputEvent>& events = {})
    {
        // Events go in before the step so that this very frame sees them. An empty list stands for
        // a frame without key changes.
        input.BeginFrame(events);
        headless.Step();
    }
    // Works while the panel is closed, since it calls the command directly and needs no key press.
    void Type(const std::string& text)
    {
        line->SetText(text);
        console->RunCommand();
    }
};

TEST(Console_Old, ItsFourWordsAreComparedWithTheirExactCase)
{
    struct Case {
        const char* line;
        const char* written; // nullptr: nothing
        Vector3 player;
    };
    const Vector3 stays(0.0F);
    // Only three spellings of help are known, so 'hElp' writes nothing. Two spaces after
    // 'spawnitem' make the second word empty, which gives 'Spawning: ' with nothing behind it. The
    // room at (10, 0, 20) puts the player at (10, 1.5, 20), 1.5 above it.
    const Case cases[] = {
        {"help", "//HELP PAGE GOES HERE", stays},
        {"Help", "//HELP PAGE GOES HERE", stays},
        {"HELP", "//HELP PAGE GOES HERE", stays},
        {"hElp", nullptr, stays},
        {"spawnitem key1", "Spawning: key1", stays},
        {"spawnitem  key1", "Spawning: ", stays},
        {"spawn 173", nullptr, stays},
        {"Teleport start", nullptr, stays},
        {"teleport start", nullptr, {10.0F, 1.5F, 20.0F}},
    };
    for (const Case& c : cases) {
        OldConsoleRig rig;
        rig.Type(c.line);
        // The line break comes before each written line, so even the first output starts with one.
        EXPECT_EQ(rig.output->text, c.written != nullptr ? "\n" + std::string(c.written) : "") << c.line;
        EXPECT_EQ(rig.player->transform().position(), c.player) << c.line;
    }
}

TEST(Console_Old, AMissingSecondWordOrTagFailsAndWritesNothing)
{
    struct Case {
        const char* line;
        const char* logged;
    };
    // A missing second word is an error, unlike the empty one that a double space produces. An
    // unknown tag fails in the same way, with the tag quoted in the log.
    const Case cases[] = {
        {"spawnitem", "Console.RunCommand: 'spawnitem' needs a second word"},
        {"spawn", "Console.RunCommand: 'spawn' needs a second word"},
        {"teleport", "Console.RunCommand: 'teleport' needs a second word"},
        {"teleport nowhere", "Console.RunCommand: no object is tagged 'nowhere'"},
    };
    for (const Case& c : cases) {
        OldConsoleRig rig;
        // Opened after the rig, so it holds only what the command itself logs.
        ScopedLogCapture log;
        rig.Type(c.line);
        EXPECT_EQ(rig.output->text, "") << c.line;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, c.logged)) << c.line;
    }
}

TEST(Console_Old, ItsOutputGrowsWithoutLimit)
{
    OldConsoleRig rig;
    for (int i = 0; i < 40; ++i) {
        rig.Type("help");
    }
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        expected += "\n//HELP PAGE GOES HERE";
    }
    EXPECT_EQ(rig.output->text, expected);
}

TEST(Console_Old, F3OpensAndClosesItAndEveryFrameSetsTheTimeScaleFromIt)
{
    OldConsoleRig rig;
    EXPECT_FALSE(rig.console->opened);
    EXPECT_FALSE(rig.panel->activeSelf());
    // The console has to keep updating at time scale zero, or it could not set the scale back to
    // one.
    rig.headless.time().SetTimeScale(0.0F);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.headless.time().timeScale(), 1.0F) << "closed, it undoes a pause every frame";

    // Press and release come in separate frames. The panel stays open after the release, so the
    // press toggles it, and the release lets the later press count as a new one.
    rig.Frame({InputEvent::Key(KeyCode::F3, true)});
    rig.Frame({InputEvent::Key(KeyCode::F3, false)});
    EXPECT_TRUE(rig.console->opened);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_EQ(rig.headless.time().timeScale(), 0.0F);

    rig.Frame({InputEvent::Key(KeyCode::F3, true)});
    rig.Frame();
    EXPECT_FALSE(rig.console->opened);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_EQ(rig.headless.time().timeScale(), 1.0F);
}

} // namespace
} // namespace facility
