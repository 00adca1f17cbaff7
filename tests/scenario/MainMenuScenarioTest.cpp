// Both menu scenes on the whole headless game: the windows, the new-game choices, joining, restoring, switching
// the content pack and the lists of saved games and map files, each read from the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Preferences.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Dropdown.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/Settings.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// The menu's warning colour: a chosen map's name in the seed field and the note of a saved game
// that cannot be loaded are both compared with it.
const Color Red{1.0F, 0.0F, 0.0F, 1.0F};

// Each test starts the whole game and waits until it reaches the classic menu. Open then loads the
// menu scene the test wants, and the helpers read windows, fields and list entries out of its
// GameStart by the indices and child names the scene uses.
class Scenario_MainMenu : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        Start(HeadlessSettings());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 30));
    }

    // Opens a menu scene afresh and gives its objects their start.
    GameStart& Open(std::string_view scene)
    {
        scenes().LoadScene(scene);
        // If a scene of this name is already active, the condition can hold before the reload has
        // happened. The frames stepped afterwards then carry it out.
        RunUntil([&] { return scenes().activeScene().name() == scene; }, 5);
        app->Step();
        app->Step();
        return *scenes().FindObjectOfType<GameStart>(true);
    }

    [[nodiscard]] MainMenuPreferences& Record(GameStart& menu) { return *menu.mmp.Get(); }
    [[nodiscard]] static std::string FieldText(const Handle<ui::InputField>& field) { return field.Get()->text(); }
    static void Type(const Handle<ui::InputField>& field, std::string text) { field.Get()->SetText(std::move(text)); }
    // The colour belongs to the Text component on the field's text object and not to the field
    // itself.
    [[nodiscard]] static Color FieldColor(const Handle<ui::InputField>& field)
    {
        return field.Get()->textComponent.Get()->GetComponent<ui::Text>()->color;
    }
    // One flag per entry of Windows, in the same order, so an index in the result is a window
    // index. A window that is gone counts as not shown.
    [[nodiscard]] static std::vector<bool> ShownWindows(const GameStart& menu)
    {
        std::vector<bool> shown;
        for (const Handle<GameObject>& window : menu.Windows) {
            shown.push_back(window.Get() != nullptr && window.Get()->activeSelf());
        }
        return shown;
    }
    // In the order of diff: the first toggle is Safe, the second Euclid, and the third sets the
    // record's hard flag.
    [[nodiscard]] static std::vector<bool> Difficulty(const GameStart& menu)
    {
        std::vector<bool> on;
        for (const Handle<ui::Toggle>& toggle : menu.diff) {
            on.push_back(toggle.Get()->isOn());
        }
        return on;
    }
    [[nodiscard]] std::filesystem::path Saves() const { return data.path() / "saves"; }
    [[nodiscard]] std::filesystem::path Maps() const { return data.path() / "maps"; }
    // Writes through the game's own save writer, so the files have the real format. The list test
    // uses version 8 as the loadable one and 7 as one that is refused.
    void WriteSave(const std::string& name, int version, std::string time = "01/02/2026 10:00:00")
    {
        LevelSaveable record;
        record.SaveVersion = version;
        record.SaveTime = std::move(time);
        // Fatal only for this helper: the calling test goes on after a failed write.
        ASSERT_TRUE(WriteSaveGame(data.path(), name, record));
    }
    static void WriteText(const std::filesystem::path& file, std::string_view text)
    {
        // An output stream creates the file but not its folder, so the folder must exist before
        // the stream is opened.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Names of the list entries in the order of listPanels. Handles whose object has gone are
    // skipped, so the result shows what the list currently holds.
    [[nodiscard]] static std::vector<std::string> Entries(const GameStart& menu)
    {
        std::vector<std::string> names;
        for (const Handle<GameObject>& entry : menu.listPanels) {
            if (const GameObject* object = entry.Get()) {
                names.push_back(object->name());
            }
        }
        return names;
    }
    // Looks an entry up by its object name, which is the file name. A missing entry throws, and
    // GoogleTest reports that as a failure of the running test.
    [[nodiscard]] static GameObject& Entry(const GameStart& menu, std::string_view name)
    {
        for (const Handle<GameObject>& entry : menu.listPanels) {
            if (entry.Get() != nullptr && entry.Get()->name() == name) {
                return *entry.Get();
            }
        }
        throw std::runtime_error("no entry " + std::string(name));
    }
    // Gives a component of a named child of a list entry. Both the child and the component must
    // exist, as neither lookup is checked.
    template <typename T>
    [[nodiscard]] static T& Part(const GameObject& entry, std::string_view child)
    {
        return *entry.transform().Find(child)->gameObject().GetComponent<T>();
    }
};

// Window numbers are not indices into Windows. Several numbers share a window, and the caption
// tells the uses of the shared list window apart.
TEST_F(Scenario_MainMenu, TheClassicMenuShowsOneWindowByItsNumber)
{
    GameStart& menu = Open("MainMenuClassic");
    ASSERT_FALSE(menu.menu3d);
    ASSERT_EQ(menu.Windows.size(), 7U);
    struct Case {
        int n;
        int shown; // -1: none
    };
    // Numbers 2 and 4 both lead to window 2, and 1 and 5 both to window 1, while 8 and 9 are
    // mapped to 4 and 5. Zero closes everything.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 1}, {6, 6}, {8, 4}, {9, 5}, {0, -1}};
    for (const Case& c : cases) {
        menu.WindowActive(c.n);
        // Starts from all windows hidden and marks one, so a window left open by the previous case
        // fails the comparison too.
        std::vector<bool> expected(menu.Windows.size(), false);
        if (c.shown >= 0) {
            expected[static_cast<std::size_t>(c.shown)] = true;
        }
        EXPECT_EQ(ShownWindows(menu), expected) << "WindowActive " << c.n;
    }
    // The loop ended with every window closed, so the new-game window is opened again, which also
    // fills the seed field.
    menu.WindowActive(1);
    EXPECT_FALSE(FieldText(menu.mapSeed).empty()) << "a fresh random seed";
    EXPECT_EQ(FieldColor(menu.mapSeed), Colors::white);
    EXPECT_FALSE(menu.mapButton.Get()->activeSelf());
    menu.WindowActive(2);
    EXPECT_EQ(menu.loadSaveWindow.Get()->text, "Load game");
    menu.WindowActive(4);
    // The same window as for number 2; only the caption has changed from saved games to maps.
    EXPECT_EQ(menu.loadSaveWindow.Get()->text, "Load map");
}

// Walks through the toggles in both directions: switching one on releases the previous one, and
// switching the chosen one off has no lasting effect.
TEST_F(Scenario_MainMenu, ExactlyOneDifficultyStaysChosen)
{
    GameStart& menu = Open("MainMenu");
    ASSERT_EQ(Difficulty(menu), (std::vector<bool>{true, false, false}));
    menu.diff[0].Get()->SetIsOn(false);
    EXPECT_EQ(Difficulty(menu), (std::vector<bool>{true, false, false})) << "Safe tapped off comes straight back on";
    menu.diff[1].Get()->SetIsOn(true);
    EXPECT_EQ(Difficulty(menu), (std::vector<bool>{false, true, false}));
    // The description has to follow the choice as well, not just the toggles.
    EXPECT_EQ(menu.diffDesc.Get()->text, "Euclid: save only at the save monitors.");
    menu.diff[2].Get()->SetIsOn(true);
    EXPECT_EQ(Difficulty(menu), (std::vector<bool>{false, false, true}));
    // The rule is not special to the first toggle: the last one comes back on as well instead of
    // falling back to Safe.
    menu.diff[2].Get()->SetIsOn(false);
    EXPECT_EQ(Difficulty(menu), (std::vector<bool>{false, false, true}));
}

TEST_F(Scenario_MainMenu, ANewGameHandsOverTheTypedChoices)
{
    struct Case {
        const char* name;
        const char* typedName;
        const char* seed;
        const char* saveName;
        int mapSeed;
        const char* originalSeed;
    };
    // The single letter "a" gives the seed number 97, its character code. In the last case the
    // seed field is empty, so the 5 and "kept" put into the record beforehand must survive.
    const Case cases[] = {
        {"a name of blanks only", "  \t ", "abc", "unnamed", 346, "abc"},
        {"characters no file name holds are dropped", "my/save?", "a", "mysave", 97, "a"},
        {"an empty seed field leaves both seed values", "run", "", "run", 5, "kept"},
    };
    for (const Case& c : cases) {
        GameStart& menu = Open("MainMenuClassic");
        // Known values set before the choices are made; they show whether New wrote the seed or
        // left it alone.
        Record(menu).mapSeed = 5;
        Record(menu).originalSeed = "kept";
        scenes().services().Get<Preferences>().SetFloat("soundVolume", 0.3F);
        Settings::instance->UpdateSettings();
        // Set after the settings have been applied, so that the 0.3 checked below has to be
        // brought back by the menu and is not merely left over.
        AudioListener::SetVolume(scenes(), 1.0F);
        // Must come before the typing: opening the window puts a random seed into the field and
        // would overwrite the typed one.
        menu.WindowActive(1);
        Type(menu.Name, c.typedName);
        // Replaces the random seed, and for the empty case clears the field.
        Type(menu.mapSeed, c.seed);
        menu.diff[2].Get()->SetIsOn(true);
        menu.New();
        const MainMenuPreferences& record = Record(menu);
        EXPECT_EQ(record.saveName, c.saveName) << c.name;
        EXPECT_EQ(record.mapSeed, c.mapSeed) << c.name;
        EXPECT_EQ(record.originalSeed, c.originalSeed) << c.name;
        EXPECT_TRUE(record.mapName.empty()) << c.name;
        EXPECT_TRUE(record.server) << c.name;
        EXPECT_TRUE(record.hard && !record.easy && !record.normal) << c.name;
        EXPECT_FLOAT_EQ(AudioListener::volume(scenes()), 0.3F) << c.name << ": the settings' sound volume";
        // The wait window is up as soon as New returns, although the scene change is still to
        // come.
        EXPECT_TRUE(menu.WaitWindow.Get()->activeSelf()) << c.name;
    }
    // Runs after the loop and so follows the last case only; 0.6 s is just past the delay of half
    // a second.
    RunFor(0.6);
    EXPECT_EQ(scenes().activeScene().name(), "GRID_Generation") << "the game scene half a second later";
}

// The seed field doubles as the display of a chosen map. Dropping the map must therefore put a
// real seed back, or the file name would be hashed as one.
TEST_F(Scenario_MainMenu, AMapDroppedAgainStartsAGeneratedGameOnAFreshSeed)
{
    GameStart& menu = Open("MainMenu");
    menu.NewGame();
    menu.LoadMap("tower.zqmap2");
    EXPECT_EQ(FieldText(menu.mapSeed), "tower.zqmap2");
    EXPECT_EQ(FieldColor(menu.mapSeed), Red);
    // Kept as a reference, so the same component is read again after the button has been pressed.
    const auto& caption = *menu.mapButton.Get()->GetComponentInChildren<ui::Text>(true);
    EXPECT_EQ(caption.text, "Deselect map");

    menu.mapButton.Get()->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(caption.text, "Load map") << "the map button's action was Deselect";
    // Read before New, because the seed is random and the record can be compared only with what
    // the field showed.
    const std::string seed = FieldText(menu.mapSeed);
    EXPECT_NE(seed, "tower.zqmap2");
    // Ordinary text is black in this scene, whereas the classic menu uses white.
    EXPECT_EQ(FieldColor(menu.mapSeed), Colors::black);
    menu.New();
    EXPECT_TRUE(Record(menu).mapName.empty());
    EXPECT_EQ(Record(menu).originalSeed, seed);
    EXPECT_EQ(Record(menu).mapSeed, GameStart::GetIntFromSeed(seed));
}

// Counterpart of the dropped map: without the press on the map button the file name stays chosen,
// and New puts it into mapName with its extension.
TEST_F(Scenario_MainMenu, AChosenMapIsHandedOverByName)
{
    GameStart& menu = Open("MainMenu");
    menu.NewGame();
    menu.LoadMap("tower.zqmap2");
    menu.New();
    EXPECT_EQ(Record(menu).mapName, "tower.zqmap2");
}

TEST_F(Scenario_MainMenu, JoiningTakesOnlyAWholePortAndSilencesTheMenu)
{
    struct Case {
        const char* port;
        bool joins;
    };
    // 65535 is the highest port and still joins, while 70000 lies above the range. "8o" starts
    // with a digit but ends in a letter, so reading only the leading number would wrongly accept
    // it.
    const Case cases[] = {{"80", true}, {"70000", false}, {"8o", false}, {"", false}, {"65535", true}};
    for (const Case& c : cases) {
        GameStart& menu = Open("MainMenu");
        Type(menu.ip, "10.1.2.3");
        Type(menu.port, c.port);
        // Full volume beforehand makes both outcomes visible: a join brings it to 0, a refused
        // port leaves it at 1.
        AudioListener::SetVolume(scenes(), 1.0F);
        menu.Connect();
        MainMenuPreferences& record = Record(menu);
        // The address and the cleared server and intro flags are written even when the port is
        // refused; only the steps after the port check are held back.
        EXPECT_EQ(record.ip, "10.1.2.3") << c.port;
        EXPECT_FALSE(record.server) << c.port;
        EXPECT_FALSE(record.intro) << c.port;
        EXPECT_EQ(menu.WaitWindow.Get()->activeSelf(), c.joins) << c.port;
        EXPECT_FLOAT_EQ(AudioListener::volume(scenes()), c.joins ? 0.0F : 1.0F) << c.port;
        if (c.joins) {
            // Converted only for the joining cases, since std::stoi throws on an empty text.
            EXPECT_EQ(record.port, std::stoi(c.port));
            continue;
        }
        // Gives a wrongly started join time to change the scene before the name is checked.
        RunFor(1.0);
        EXPECT_EQ(scenes().activeScene().name(), "MainMenu") << c.port << ": the join stops";
    }
}

// One way takes the file name from the pressed entry's object, the other from the selected option
// of a dropdown. Both must mark the game as hosted.
TEST_F(Scenario_MainMenu, BothWaysOfRestoringAreHosted)
{
    GameStart& menu = Open("MainMenuClassic");
    GameObject& entry = scenes().CreateObject("slot1.sav");
    menu.LoadSave(entry);
    EXPECT_EQ(Record(menu).loadSave, "slot1.sav");
    EXPECT_TRUE(Record(menu).server);

    GameStart& again = Open("MainMenuClassic");
    auto& drop = scenes().CreateObject("Saves").AddComponent<ui::Dropdown>();
    drop.options = {"first.sav", "second.sav"};
    // Selects the second option without calling the dropdown's listeners, so Load alone is
    // responsible for what the record holds.
    drop.SetValueWithoutNotify(1);
    again.drop = drop;
    again.Load();
    EXPECT_EQ(Record(again).loadSave, "second.sav");
    EXPECT_TRUE(Record(again).server);
}

TEST_F(Scenario_MainMenu, SwitchingThePackStoresItsNameAndStartsAgain)
{
    GameStart& menu = Open("MainMenuClassic");
    // The object's name serves as the pack name. One that climbs out of its folder must leave no
    // stored preference, and the content registry stays alive.
    menu.ModsChange(scenes().CreateObject("../saves"));
    EXPECT_FALSE(scenes().services().Get<Preferences>().HasKey("mod")) << "an unsafe name is refused";
    ASSERT_TRUE(LoadFiles::instance);

    menu.ModsChange(scenes().CreateObject("Blackout"));
    EXPECT_EQ(scenes().services().Get<Preferences>().GetString("mod"), "Blackout");
    // One frame is enough for the registry to be destroyed and for the start scene to become
    // active.
    app->Step();
    EXPECT_FALSE(LoadFiles::instance) << "the registry goes";
    EXPECT_EQ(scenes().activeScene().name(), "GameStart");
}

TEST_F(Scenario_MainMenu, ChoosingALanguageStartsTheContentAgainFromTheMenu)
{
    Open("MainMenu");
    ASSERT_TRUE(Settings::instance);
    // A copy of the handle, because the static instance may come to refer to a new registry. The
    // copy stays tied to the old one and tests false once that is destroyed.
    const Handle<LoadFiles> registry = LoadFiles::instance;
    Settings::instance->ChangeLanguage("English");
    EXPECT_EQ(scenes().services().Get<Preferences>().GetString("language"), "English");
    app->Step();
    EXPECT_FALSE(registry) << "the registry goes, and the resource loading makes a new one";
    EXPECT_EQ(scenes().FindObjectOfType<GameStart>(true), nullptr) << "and the menu with it";
    EXPECT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 200))
        << "the resource loading leads back to the menu the stored style chooses";
}

// Covers the four states of a saved game in one list: loadable, of another version, a template
// under the wrong extension, and cut short. It then deletes and loads through the entries' own
// buttons.
TEST_F(Scenario_MainMenu, TheSavedGameListReadsEveryFile)
{
    GameStart& menu = Open("MainMenuClassic");
    WriteText(Saves() / "notes.txt", "not a save");
    menu.LoadGame();
    EXPECT_TRUE(Entries(menu).empty());
    // The "no saves" text depends on whether the folder is empty and not on the number of entries,
    // so a stray text file gives an empty list without the message.
    EXPECT_FALSE(menu.noSavesFound.Get()->activeSelf()) << "the folder holds a file, though no saved game";

    std::filesystem::remove(Saves() / "notes.txt");
    menu.LoadGame();
    EXPECT_TRUE(menu.noSavesFound.Get()->activeSelf()) << "an empty folder";

    WriteSave("good", 8);
    WriteSave("old", 7);
    LevelSaveable templateRecord;
    ASSERT_TRUE(WriteTemplate(data.path(), "plan", templateRecord));
    // A template renamed to .sav can be read but is not a saved game; the list refuses it with the
    // same note as an old version.
    std::filesystem::copy_file(data.path() / "templates" / "plan.MT", Saves() / "plan.sav");
    WriteSave("cut", 8);
    // Cutting the file to half its size leaves a beginning that looks right and an end that is
    // missing, which must be reported as damage and not as a version difference.
    std::filesystem::resize_file(Saves() / "cut.sav", std::filesystem::file_size(Saves() / "cut.sav") / 2);
    menu.LoadGame();
    EXPECT_FALSE(menu.noSavesFound.Get()->activeSelf());
    // Sorted by name: "cut" was written last and comes first. Files that cannot be loaded stay
    // listed.
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"cut.sav", "good.sav", "old.sav", "plan.sav"}));
    EXPECT_EQ(ShownWindows(menu)[2], true) << "the classic menu's list window";

    struct Case {
        const char* entry;
        const char* caption;
        bool loadable;
        const char* note;
    };
    const Case cases[] = {
        {"good.sav", "Save: good", true, "01/02/2026 10:00:00"},
        {"old.sav", "Save: old", false, "This save was made by another version of the game."},
        {"plan.sav", "Save: plan", false, "This save was made by another version of the game."},
        {"cut.sav", "Save: cut", false, "This save file is damaged and cannot be loaded."},
    };
    for (const Case& c : cases) {
        const GameObject& entry = Entry(menu, c.entry);
        EXPECT_EQ(Part<ui::Text>(entry, "SaveName").text, c.caption) << c.entry;
        EXPECT_EQ(Part<ui::Button>(entry, "LoadButton").interactable, c.loadable) << c.entry;
        // The button's picture is faded together with its interactable flag, so the player can see
        // that it does nothing.
        EXPECT_EQ(Part<ui::Image>(entry, "LoadButton").color.a, c.loadable ? 1.0F : 0.35F) << c.entry << ": faded";
        // ErrorText has two uses: for a loadable file it shows the save time in white, for any
        // other the reason in red.
        EXPECT_EQ(Part<ui::Text>(entry, "ErrorText").text, c.note) << c.entry;
        EXPECT_EQ(Part<ui::Text>(entry, "ErrorText").color, c.loadable ? Colors::white : Red) << c.entry;
    }

    // The button removes the file and rebuilds the list, so entries must be looked up again
    // afterwards instead of being kept from the loop above.
    Part<ui::Button>(Entry(menu, "old.sav"), "DeleteButton").Press();
    EXPECT_FALSE(std::filesystem::exists(Saves() / "old.sav"));
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"cut.sav", "good.sav", "plan.sav"}));

    Part<ui::Button>(Entry(menu, "good.sav"), "LoadButton").Press();
    EXPECT_EQ(Record(menu).loadSave, "good.sav");
    EXPECT_TRUE(Record(menu).server);
}

TEST_F(Scenario_MainMenu, TheMapListNamesEachMapFileInFull)
{
    GameStart& menu = Open("MainMenu");
    WriteText(Maps() / "tower.zqmap2", "map");
    WriteText(Maps() / "old.zqmap", "map");
    WriteText(Maps() / "readme.txt", "text");
    menu.NewGame();
    menu.LoadMapButton();
    // Both map extensions are accepted and the text file is left out; the names are sorted, as in
    // the list of saved games.
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"old.zqmap", "tower.zqmap2"}));
    // Keeps the extension, unlike a saved game's caption, because it tells the two map formats
    // apart.
    EXPECT_EQ(Part<ui::Text>(Entry(menu, "tower.zqmap2"), "SaveName").text, "Map: tower.zqmap2");
    // The list is window 1 in this scene, while the classic menu has it at 2.
    EXPECT_EQ(ShownWindows(menu)[1], true);

    Part<ui::Button>(Entry(menu, "tower.zqmap2"), "LoadButton").Press();
    EXPECT_EQ(FieldText(menu.mapSeed), "tower.zqmap2");
    EXPECT_EQ(ShownWindows(menu)[0], true) << "back in the new-game window";

    // Choosing a map went back to the new-game window, so the list is filled again before an entry
    // is pressed.
    menu.LoadMaps();
    Part<ui::Button>(Entry(menu, "old.zqmap"), "DeleteButton").Press();
    EXPECT_FALSE(std::filesystem::exists(Maps() / "old.zqmap"));
    // The deletion refreshes the list at once and leaves the other map in it.
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"tower.zqmap2"}));
}

} // namespace
} // namespace facility
