/*
 * Drives a console controller with typed lines in a scene that holds only the hub, and checks word
 * splitting, echo and answers, registration and the capped scroll-back. The rig listens for log
 * changes and keeps a copy of the newest entry at each one. Its run helper can therefore cut out
 * what a single line added, even when the scroll-back has already dropped older entries. A fresh
 * rig per test keeps the hub's mark and the entries of one test out of the next.
 */
#include "game/gameflow/ConsoleController.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

using Words = std::vector<std::string>;

// The console of a game scene that holds nothing but the hub.
struct ConsoleRig {
    test::HeadlessEngine headless;
    RoomTemplates* hub = &headless.scenes().CreateObject("Hub").AddComponent<RoomTemplates>();
    ConsoleController console{headless.scenes()};
    Words appended;
    // Declared after the console it registers with and the list it fills, since members are built
    // in declaration order. The callback holds this rig's address, so the rig must stay where it
    // was built.
    int listener = console.AddLogChangedListener([this](const Words& log) { appended.push_back(log.back()); });

    // The entries the line added to the scroll-back.
    Words Run(const std::string& line)
    {
        // Counting first makes the result a slice: with 2 entries collected and a line that adds
        // an echo and an answer, it covers positions 2 and 3.
        const std::size_t before = appended.size();
        console.runCommandString(line);
        return {appended.begin() + static_cast<std::ptrdiff_t>(before), appended.end()};
    }
    // Before the first entry the console has no snapshot at all; that reads as an empty list here.
    [[nodiscard]] Words Entries() const { return console.log().value_or(Words{}); }
};

TEST(Console_Words, QuotesJoinAndKeepSpacesAndOnlySpacesAndLineBreaksSplit)
{
    struct Case {
        const char* name;
        const char* line;
        Words words;
    };
    const Case cases[] = {
        {"a quoted stretch joins its neighbours", "a\"b c\"d", {"ab cd"}},
        {"a quoted room name is one word", "teleport \"room 2 offices\"", {"teleport", "room 2 offices"}},
        {"an unclosed quote keeps its spaces to the end", "say \"one  two  ", {"say", "one  two  "}},
        {"two quotes alone give no word", "\"\"", {}},
        {"two quotes between words add none", "a \"\" b", {"a", "b"}},
        {"a tab is no break", "a\tb c", {"a\tb", "c"}},
        {"a line break is one", "a\nb", {"a", "b"}},
        {"runs of spaces give no empty words", "  godmode   on  ", {"godmode", "on"}},
        {"an empty line has no words", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConsoleController::parseArguments(c.line), c.words) << c.name;
    }
}

TEST(Console_Lines, ALineWithoutWordsIsEchoedAndRefusedWithTheLineAsTyped)
{
    // The third line has characters but no words, so the refusal depends on the split result and
    // not on the length of the text. Each pass builds its own rig, so the mark starts out unset.
    for (const std::string line : {"", "   ", "\"\""}) {
        ConsoleRig rig;
        EXPECT_EQ(rig.Run(line), (Words{"$ " + line, "Unable to process command '" + line + "'"})) << line;
        EXPECT_FALSE(rig.hub->console_used) << line;
    }
}

TEST(Console_Lines, TheCommandWordIsLowerCasedAndItsArgumentsKeepTheirCase)
{
    ConsoleRig rig;
    Words heard;
    ASSERT_TRUE(rig.console.registerCommand(
        "echo", [&](const Words& args) { heard = args; }, "Echoes."));
    // The echo shows the line as typed, quotes included, while the handler gets the split words
    // without the command word.
    EXPECT_EQ(rig.Run("ECHO Hello \"Big World\""), Words{"$ ECHO Hello \"Big World\""});
    EXPECT_EQ(heard, (Words{"Hello", "Big World"}));
    EXPECT_TRUE(rig.hub->console_used);
}

TEST(Console_Lines, AnUnknownWordLeavesTheMarkAndARegisteredOneThatFailsSetsIt)
{
    ConsoleRig rig;
    EXPECT_EQ(rig.Run("Frobnicate now"),
              (Words{"$ Frobnicate now", "Unknown command 'frobnicate', type 'help' for list."}));
    EXPECT_FALSE(rig.hub->console_used);

    // The capture must exist before the command runs, or the error it logs would be missed.
    ScopedLogCapture log;
    // No player in this scene: the command fails after the mark is set.
    EXPECT_FALSE(rig.console.runCommandString("injure 5"));
    EXPECT_TRUE(rig.hub->console_used);
    EXPECT_EQ(rig.Entries().back(), "$ injure 5") << "a failing command writes no further line";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "ConsoleController.injure: the scene has no local player"));

    EXPECT_EQ(rig.Run("pumpkin"), (Words{"$ pumpkin", "What pumpkin?"})) << "the console stays usable";
}

TEST(Console_Lines, ARegistrationWithoutAHandlerIsAnswered)
{
    ConsoleRig rig;
    // A null handler is accepted at registration; the answer about it comes only when the name is
    // run.
    ASSERT_TRUE(rig.console.registerCommand("nothing", nullptr, "Does nothing."));
    EXPECT_EQ(rig.Run("nothing"), (Words{"$ nothing", "Unable to process command 'nothing', handler was null."}));
}

TEST(Console_Registry, ANameIsRegisteredOnceAndHelpListsTheBuiltInsInOrder)
{
    ConsoleRig rig;
    const Status again = rig.console.registerCommand(
        "help", [](const Words&) {}, "Another help.");
    EXPECT_FALSE(again);
    const auto& registrations = rig.console.registrations();
    // An assertion that stops the test, because the fixed positions 17 and 26 below need a list of
    // this length.
    ASSERT_EQ(registrations.size(), 42U);
    EXPECT_EQ(registrations.front().command, "teleport");
    EXPECT_EQ(registrations[17].command, "godmode");
    EXPECT_EQ(registrations.back().command, "help");
    EXPECT_EQ(registrations.back().help, "Print this help.") << "the first help stays";
    EXPECT_EQ(registrations[26].help, "Revives the player. Does not have any effect on injuries, bloodloss or "
                                      "VYR-008 infection. Disables godmode and noclip.");

    ScopedLogCapture log;
    const Words answered = rig.Run("help");
    ASSERT_EQ(answered.size(), 43U) << "the echo and one entry per name";
    const Words entries = rig.Entries();
    ASSERT_EQ(entries.size(), 30U) << "the first ones scroll out";
    // 43 entries into 30 places push out 13: the echo and the names at positions 0 to 11. The
    // oldest one left is the name at position 12.
    EXPECT_EQ(entries.front(), registrations[12].command);
    EXPECT_EQ(entries.back(), "help");
    EXPECT_TRUE(log.sink().Contains(LogLevel::Info, "teleport")) << "every entry is in the engine log too";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Info, "Help displayed"));
}

TEST(Console_Scrollback, TheThirtyFirstEntryDropsTheFirstAndAMultiLineAnswerIsOneEntry)
{
    ConsoleRig rig;
    EXPECT_FALSE(rig.console.log().has_value()) << "no snapshot before the first entry";
    std::vector<Words> heard;
    const int listener = rig.console.AddLogChangedListener([&](const Words& log) { heard.push_back(log); });
    // Removing the rig's own listener must leave the second one working. From here on the test
    // appends directly, because the rig's run helper would collect nothing.
    rig.console.RemoveLogChangedListener(rig.listener);
    // Thirty entries fill the scroll-back exactly, so the first is still there; the next append is
    // the one that drops it.
    for (int i = 1; i <= 30; ++i) {
        rig.console.appendLogLine("entry " + std::to_string(i));
    }
    EXPECT_EQ(rig.Entries().front(), "entry 1");
    rig.console.appendLogLine("line one\nline two");
    const Words entries = rig.Entries();
    ASSERT_EQ(entries.size(), 30U);
    EXPECT_EQ(entries.front(), "entry 2");
    EXPECT_EQ(entries.back(), "line one\nline two");
    // One notice per append: 30 from the loop and 1 for the two-line text, which counts as a
    // single entry.
    ASSERT_EQ(heard.size(), 31U);
    EXPECT_EQ(heard.back(), entries);

    rig.console.RemoveLogChangedListener(listener);
    rig.console.appendLogLine("unheard");
    EXPECT_EQ(heard.size(), 31U);
}

} // namespace
} // namespace facility
