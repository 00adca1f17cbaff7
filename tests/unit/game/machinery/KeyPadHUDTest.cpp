/*
 * Drives a code panel through the hub, its buttons and scripted keys, and checks what the player
 * would notice: the typed code, the visible parts, the sounds, the door and whether time runs.
 * Each test builds a fresh Panel, sets up the door where it matters, and opens the panel through
 * the hub's ShowKeyPad, which hands it the door. Enter then either closes the panel on a match or
 * starts a timed denied sequence that closes it later. Opening and closing also swap the game's
 * input layer and the time scale, so most tests check those shared states as well.
 */
#include "game/machinery/KeyPadHUD.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/input/KeyCode.hpp"
#include "engine/services/input/ScriptedInputService.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// The code panel as the HUD holds it, hidden, with its code display, the digit pad of ten buttons named by their
// digits, the denied sign and its own input layer; the game's own input layer; a coded door; the player's body
// with its networked side, so the game counts one player; keys from a script.
struct Panel : test::PanelRig {
    NullPlatformService platform{"/tmp"};
    ScriptedInputService keys;
    // Holds references to the platform and the keys, so it has to be declared after both: members
    // are built in this order and destroyed in reverse.
    InputModule input{scenes, platform, keys};
    KeyPadHUD* panel = nullptr;
    DoorScript* door = nullptr;
    GameObject* gameInput = nullptr;

    Panel()
    {
        (void)platform.Start({.width = 800, .height = 600});
        engine.engine().AddHooks(input);
        sounds().ButtonUse = Clip("Button");
        sounds().ScannerUse = Clip("ScannerUse");
        sounds().ScannerFailed = Clip("ScannerFailed");
        body->AddComponent<NetworkedPlayer>();
        gameInput = &scenes.CreateObject("input");
        hub->input = *gameInput;
        // The two codes differ so that a door set to one of them can be shown to refuse the other.
        hub->AccessCode = "2841";
        hub->MTCode = "7310";
        GameObject& object = scenes.CreateObject("KeyPad");
        // Switched off before the component is added, so the panel does not wake while its
        // references are still being filled in.
        object.SetActive(false);
        panel = &object.AddComponent<KeyPadHUD>();
        GameObject& display = Part("Display", object);
        display.AddComponent<ui::Text>();
        panel->textObject = display;
        panel->text = Part("Code", display).AddComponent<ui::Text>();
        GameObject& pad = Part("Pad", object);
        // Each child is named by its digit alone, which is how the button test finds it again with
        // Find.
        for (char digit = '0'; digit <= '9'; ++digit) {
            Part(std::string(1, digit), pad).AddComponent<ui::Button>();
        }
        panel->codeObject = pad;
        GameObject& denied = Part("Denied", object);
        denied.AddComponent<ui::Text>();
        panel->deniedObject = denied;
        panel->input = Part("Input", object);
        hub->keypadhud = object;
        door = &Door("CodeDoor", {0.0F, 0.0F, 5.0F});
        engine.Step();
    }
    // The hooks go while both the engine and the input module still exist; members are destroyed
    // only after this body has run.
    ~Panel() { engine.engine().RemoveHooks(input); }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    GameObject& Part(const std::string& name, GameObject& parent)
    {
        return scenes.CreateObject(name, &parent.transform());
    }
    void Open()
    {
        hub->ShowKeyPad(*door);
        engine.Step();
    }
    // Calls the panel directly instead of pressing the pad's buttons, one call per digit, so the
    // panel's own length limit still applies.
    void Type(const std::string& digits)
    {
        for (const char digit : digits) {
            panel->Button(std::string(1, digit));
        }
    }
    // Reads the part's own flag, so a part can count as shown while the panel around it is hidden;
    // IsOpen looks at the panel itself.
    [[nodiscard]] bool Shown(const Handle<GameObject>& part) const { return part->activeSelf(); }
    [[nodiscard]] bool IsOpen() const { return panel->gameObject().activeSelf(); }
    [[nodiscard]] std::string Display() const { return panel->text->text; }
    [[nodiscard]] float TimeScale() { return engine.time().timeScale(); }
};

TEST(Door_CodePanel, OpeningEmptiesTheCodeShowsThePadHidesTheGameInputAndStopsTime)
{
    Panel rig;
    // A leftover code, so that the empty code below proves that opening cleared it.
    rig.panel->keyCode = "99";
    rig.Open();
    EXPECT_TRUE(rig.IsOpen());
    EXPECT_EQ(rig.panel->door.Get(), rig.door);
    EXPECT_EQ(rig.panel->keyCode, "");
    EXPECT_TRUE(rig.Shown(rig.panel->textObject));
    EXPECT_TRUE(rig.Shown(rig.panel->codeObject));
    EXPECT_FALSE(rig.Shown(rig.panel->deniedObject));
    EXPECT_TRUE(rig.Shown(rig.panel->input));
    EXPECT_FALSE(rig.gameInput->activeSelf());
    EXPECT_EQ(rig.TimeScale(), 0.0F);
    EXPECT_EQ(rig.panel->textObject->GetComponent<ui::Text>()->text, "game.keypad.title");
    EXPECT_EQ(rig.panel->deniedObject->GetComponent<ui::Text>()->text, "game.keypad.denied");
}

TEST(Door_CodePanel, TheDigitButtonsTypeAtMostFourDigitsAndClearEmptiesTheCode)
{
    Panel rig;
    rig.Open();
    for (const char* digit : {"1", "2", "3", "4", "5"}) {
        // Goes through the Button components of the pad, so this also covers the link from each
        // button to the panel, which Type skips.
        rig.panel->codeObject->transform().Find(digit)->gameObject().GetComponent<ui::Button>()->Press();
    }
    EXPECT_EQ(rig.panel->keyCode, "1234") << "a fifth digit is ignored";
    EXPECT_EQ(rig.Display(), "1234");
    rig.panel->Clear();
    EXPECT_EQ(rig.panel->keyCode, "");
    EXPECT_EQ(rig.Display(), "");
    // Five digit presses and one Clear make six clicks.
    EXPECT_EQ(rig.OneShots(), std::vector<std::string>(6, "Button")) << "every press clicks, the ignored one too";
}

TEST(Door_CodePanel, EnterOpensTheDoorOnlyForItsCode)
{
    // The door's keyCode is either the name of one of the hub's codes or the digits themselves. A
    // nonzero key asks for a card as well, which is why accepted (the code matched) and opens (the
    // door moved) are separate.
    struct Case {
        const char* name;
        std::string keyCode;
        std::string typed;
        int key;
        bool accepted;
        bool opens;
    };
    // For "47119" the fifth digit is dropped, so Enter compares "4711" and accepts it. An empty
    // entry against "AccessCode" fails, and a door set to "0" refuses even a typed "0".
    const Case cases[] = {
        {"the hub's access code", "AccessCode", "2841", 0, true, true},
        {"the hub's other code", "MTCode", "7310", 0, true, true},
        {"the access code on the other door", "MTCode", "2841", 0, false, false},
        {"a code of the door's own", "4711", "4711", 0, true, true},
        {"a fifth digit changes nothing", "4711", "47119", 0, true, true},
        {"the name of a code is no code", "AccessCode", "", 0, false, false},
        {"a sealed door refuses even its own text", "0", "0", 0, false, false},
        {"the right code on a keycard door still needs the card", "4711", "4711", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel rig;
        rig.door->keyCode = c.keyCode;
        rig.door->key = c.key;
        rig.Open();
        rig.Type(c.typed);
        rig.panel->Enter();
        EXPECT_EQ(rig.door->opened, c.opens);
        // Only the last sound counts, since every typed digit has already added a click before it.
        EXPECT_EQ(rig.OneShots().back(), c.accepted ? "ScannerUse" : "ScannerFailed");
        EXPECT_EQ(rig.IsOpen(), !c.accepted) << "a match closes the panel, a mismatch shows the denied sign first";
        // With key 3 the code is accepted and the panel closes, but the door stays shut and the
        // hub asks for the card.
        EXPECT_EQ(rig.hub->ShownText(), c.key != 0 ? "game.ds.needKey" : "");
    }
}

TEST(Door_CodePanel, AWrongCodeFlashesTheDeniedSignInRealTimeAndClosesAfterFourAndAQuarterSeconds)
{
    Panel rig;
    rig.door->keyCode = "4711";
    rig.Open();
    rig.Type("12");
    rig.panel->Enter();
    EXPECT_FALSE(rig.Shown(rig.panel->textObject));
    EXPECT_FALSE(rig.Shown(rig.panel->codeObject));
    EXPECT_EQ(rig.panel->keyCode, "");
    // The sign at the middle of each 0.75 s step: shown, hidden, shown, hidden, shown.
    std::vector<bool> sign;
    // The offset puts the samples at 1.15, 1.9, 2.65, 3.4 and 4.15 s after Enter, away from the
    // moments at which the sign changes.
    rig.engine.RunFor(0.4);
    for (int step = 0; step < 5; ++step) {
        // The time scale is zero throughout, so a sequence counted in game time would never
        // advance.
        EXPECT_EQ(rig.TimeScale(), 0.0F) << "the game stands still meanwhile";
        rig.engine.RunFor(0.75);
        sign.push_back(rig.Shown(rig.panel->deniedObject));
    }
    EXPECT_EQ(sign, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(rig.IsOpen()) << "at 4.15 s";
    // Open at 4.15 s and closed at 4.35 s brackets the close at 4.25 s.
    rig.engine.RunFor(0.2);
    EXPECT_FALSE(rig.IsOpen()) << "at 4.35 s";
    EXPECT_EQ(rig.TimeScale(), 1.0F);
    EXPECT_TRUE(rig.gameInput->activeSelf());
    EXPECT_FALSE(rig.door->opened);
}

TEST(Door_CodePanel, ExitAndBackspaceCloseThePanelAndLetTimeRunAgain)
{
    for (const bool backspace : {false, true}) {
        SCOPED_TRACE(backspace ? "Backspace" : "the close button");
        Panel rig;
        rig.door->keyCode = "4711";
        rig.Open();
        rig.Type("1");
        rig.panel->Enter(); // the denied sequence is running when the panel closes
        if (backspace) {
            // A scripted key takes effect only as frames run, so two pass before the checks; Exit
            // does its work within the call.
            rig.keys.Press(KeyCode::Backspace);
            rig.engine.Step();
            rig.engine.Step();
        } else {
            rig.panel->Exit();
        }
        EXPECT_FALSE(rig.IsOpen());
        EXPECT_FALSE(rig.Shown(rig.panel->input));
        EXPECT_TRUE(rig.gameInput->activeSelf());
        EXPECT_EQ(rig.TimeScale(), 1.0F);
        // Reopened for a second, so that a denied sequence that had survived the close would have
        // time to show its sign.
        rig.Open();
        rig.engine.RunFor(1.0);
        EXPECT_FALSE(rig.Shown(rig.panel->deniedObject)) << "the stopped sequence does not come back";
    }
}

TEST(Door_CodePanel, WithASecondPlayerTheGameKeepsRunning)
{
    Panel rig;
    // Together with the body's own NetworkedPlayer this makes two players; it is added before the
    // panel opens, because opening is what would stop time.
    rig.scenes.CreateObject("OtherPlayer").AddComponent<NetworkedPlayer>();
    rig.engine.Step();
    rig.Open();
    EXPECT_TRUE(rig.IsOpen());
    EXPECT_EQ(rig.TimeScale(), 1.0F);
}

} // namespace
} // namespace facility
