// The developer console as the player meets it in a new game of the seed "abc": the panel shown, lines typed
// into its line and submitted with Return, the answers read off the scroll-back's text widget.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Text.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/content/Settings.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/gameflow/ConsoleView.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/player/Health.hpp"
#include "game/player/ItemScript.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Puts each test into a running new game with the console open, and gives it helpers to type a
// line and to read the answer. A fatal failure in SetUp keeps the test body from running, so the
// tests use view and ui without checking them again.
class Scenario_Console : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        // An assertion that fails inside a helper only leaves the helper, so its outcome has to be
        // asked for here.
        ASSERT_FALSE(HasFatalFailure());
        // The flag keeps the entities off the player while a test runs. It is static and outlives
        // the game, which is why TearDown takes it back for the tests that follow.
        Health::notarget = true;
        OpenConsole();
    }
    void TearDown() override { Health::notarget = false; }

    // The pause menu's console button shows the panel's object.
    void OpenConsole()
    {
        // The panel is hidden until it is opened, so the search has to include inactive objects.
        view = scenes().FindObjectOfType<ConsoleView>(true);
        ASSERT_NE(view, nullptr) << "the game scene holds the console panel";
        view->gameObject().SetActive(true);
        // A frame passes with the panel shown before anything is typed; Type insists that the line
        // has the focus by then.
        app->Step();
        ui = scenes().services().Find<UiSystem>();
        ASSERT_NE(ui, nullptr);
    }

    // Typed at the focused line and sent with Return, then one frame.
    void Type(const std::string& line)
    {
        // Without the focus the text would go nowhere and the test would fail later on a puzzling
        // answer, so this is checked before each line.
        ASSERT_EQ(ui->FocusedInputField(), view->inputField->rectTransform().Element()) << "typing goes to the line";
        ui->TypeText(line);
        ui->Submit();
        app->Step();
        // Return ends the edit; the player taps the line again before the next one.
        view->inputField->ActivateInputField();
        // The focus has to be back before the next call of Type, whose first check depends on it.
        app->Step();
    }

    // What the scroll-back's widget shows.
    [[nodiscard]] std::string Scrollback() const
    {
        // Reads what the interface really draws, where LastEntry reads the text component. A
        // widget without an element or text gives a marker that shows up in the failure message.
        const UiElement* element = ui->Find(view->logTextArea->rectTransform().ExistingElement());
        return element != nullptr && element->text ? element->text->text : "<not drawn>";
    }
    // What the widget of an interface text shows.
    [[nodiscard]] std::string Drawn(ui::Text& text) const
    {
        const UiElement* element = ui->Find(text.rectTransform().ExistingElement());
        return element != nullptr && element->text ? element->text->text : "<not drawn>";
    }
    [[nodiscard]] std::string LastEntry() const
    {
        const std::string& shown = view->logTextArea->text;
        // An entry begins with its echo at the start of a line. From "$ help\n...\n$ status\nRoom"
        // the search finds the last line break before "$ ", and the +1 skips it, leaving "$
        // status\nRoom". When the only echo is the very first line, no break precedes it and the
        // whole text is the entry.
        const auto echo = shown.rfind("\n$ ");
        return echo == std::string::npos ? shown : shown.substr(echo + 1);
    }

    // The world item of the id lying nearest to the point, or null.
    [[nodiscard]] ItemScript* LyingNearest(const std::string& id, const Vector3& point)
    {
        ItemScript* nearest = nullptr;
        float nearestDistance = 0.0F;
        for (ItemScript* item : scenes().FindObjectsOfType<ItemScript>()) {
            const float distance = glm::distance(item->transform().position(), point);
            // The id is compared in exact letter case, so callers pass the prefab's lower-case
            // name even where the typed command was in capitals. Of two items at the same distance
            // the first found is kept.
            if (item->prefab == id && (nearest == nullptr || distance < nearestDistance)) {
                nearest = item;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // Both are looked up once in the game that SetUp started and are not renewed when a test
    // starts another one.
    ConsoleView* view = nullptr;
    UiSystem* ui = nullptr;
};

TEST_F(Scenario_Console, HelpFillsTheThirtyEntriesAndTheLineEmptiesOnlyWhenTheCommandRanThrough)
{
    EXPECT_TRUE(view->viewContainer->activeInHierarchy());
    // Opening the panel does not count as using the console; the mark is set once a command has
    // run.
    EXPECT_FALSE(RoomTemplates::instance->console_used);
    Type("help");
    std::string expected;
    const auto& commands = view->console().registrations();
    // With thirty names shown from index 12 on, there are 42 commands, so adding or removing one
    // moves this 12 by one.
    for (std::size_t i = 12; i < commands.size(); ++i) {
        expected += (i == 12 ? "" : "\n") + commands[i].command;
    }
    EXPECT_EQ(Scrollback(), expected) << "the echo and the first twelve names scrolled out";
    EXPECT_EQ(view->inputField->text(), "");
    EXPECT_TRUE(RoomTemplates::instance->console_used);

    // The command lacks its argument and fails, which leaves an echo without an answer line.
    Type("INJURE");
    EXPECT_EQ(view->inputField->text(), "INJURE") << "a failed command leaves the line to be mended";
    EXPECT_EQ(LastEntry(), "$ INJURE");
    // The failed text still stands in the line, and the next command would be typed onto it.
    view->inputField->SetText("");
    Type("godmode");
    EXPECT_EQ(LastEntry(), "$ godmode\nGODMODE ON.");
    EXPECT_TRUE(Health::instance->godmode);
}

TEST_F(Scenario_Console, StatusTellsThePositionRoomAndMetersAndTeleportLandsTheCameraInTheRoom)
{
    Type("status");
    // Read after the command ran, so the comparison relies on the player standing still in the
    // meantime.
    const Vector3 at = Health::instance->transform().position();
    // The expected text stops in front of the blink number, which stays unchecked; the stamina at
    // the end is checked on its own.
    const std::string opening = "$ status\nPlayer status:\nPosition: " + FormatFloat(at.x) + "," + FormatFloat(at.y) +
                                "," + FormatFloat(at.z) + "\nRoom: " + RoomTemplates::instance->roomName +
                                "\nBlink value: ";
    EXPECT_EQ(LastEntry().substr(0, opening.size()), opening);
    EXPECT_TRUE(LastEntry().ends_with("\nStamina value: 95")) << LastEntry();

    // The far gate room is culled away from the start room.
    GameObject* exit = nullptr;
    for (Rooms* room : scenes().FindObjectsOfType<Rooms>(true)) {
        // A room of that name without a LevelObject is passed over, because it is not the one
        // placed in the level.
        if (room->roomName == "exit1" && room->GetComponent<LevelObject>() != nullptr) {
            exit = &room->gameObject();
        }
    }
    ASSERT_NE(exit, nullptr);
    // The room must be hidden beforehand, or its being active afterwards would say nothing about
    // the command.
    ASSERT_FALSE(exit->activeInHierarchy());
    // The room is called "exit1", so the capitals also show that the command ignores letter case.
    Type("teleport EXIT1");
    EXPECT_EQ(LastEntry(), "$ teleport EXIT1");
    EXPECT_TRUE(exit->activeInHierarchy()) << "the room is shown at once";
    // Gives the culling time to run again, so that the later check of the active room tests the
    // culling and not just the command.
    RunFor(2.0);
    const Camera* camera = Camera::main(scenes());
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform().position();
    const Vector3 centre = exit->transform().position();
    // Height is left out, since the eyes are above the room's origin.
    EXPECT_LT(glm::length(Vector2(eye.x - centre.x, eye.z - centre.z)), 3.0F) << "the camera stands in the room";
    EXPECT_TRUE(exit->activeInHierarchy()) << "the culling keeps the room the player stands in";
    EXPECT_EQ(RoomTemplates::instance->roomName, "exit1");
}

TEST_F(Scenario_Console, ASavedGameKeepsTheConsoleUsedMark)
{
    // A command that merely answers is enough to set the mark.
    Type("pumpkin");
    EXPECT_EQ(LastEntry(), "$ pumpkin\nWhat pumpkin?");
    auto* saves = scenes().FindObjectOfType<SaveLoad>(true);
    ASSERT_NE(saves, nullptr);
    ASSERT_TRUE(saves->SaveGame("marked"));

    GameApp::Settings settings = HeadlessSettings();
    settings.options.load = "marked";
    Start(settings);
    ASSERT_FALSE(HasFatalFailure());
    // Loading is over when the loading screen exists but is hidden and an active player is there.
    // The null checks matter because the condition is also asked in frames before the game scene
    // has either of them.
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto* loading = scenes().FindObjectOfType<VYRLoading>(true);
            return loading != nullptr && scenes().FindObjectOfType<Health>() != nullptr &&
                   !loading->gameObject().activeSelf();
        },
        2000));
    ASSERT_NE(RoomTemplates::instance.Get(), nullptr);
    EXPECT_TRUE(RoomTemplates::instance->console_used);
}

TEST_F(Scenario_Console, CamerapickNamesTheParentAndTheTextureOfTheHitTrianglesMaterial)
{
    const Camera* camera = Camera::main(scenes());
    ASSERT_NE(camera, nullptr);
    RenderScene& drawn = scenes().services().Find<RenderModule>()->scene();
    std::vector<MaterialId> materials;
    // The command prints the texture's name, so two white pictures of one pixel are enough as long
    // as their names differ.
    for (const char* texture : {"wall_left", "wall_centre"}) {
        const MaterialId material = drawn.CreateMaterial("Standard").value();
        drawn.FindMaterial(material)->mainTexture.texture =
            drawn.CreateTexture(Image{texture, 1, 1, {255, 255, 255, 255}}).value();
        materials.push_back(material);
    }
    // A board 1.5 units in front of the eyes, turned with the camera: sub-mesh 0 lies off to the side, sub-mesh 1
    // under the crosshair, its quad wound both ways so that one of them faces the camera.
    GameObject& crate = scenes().CreateObject("Crate");
    GameObject& board = scenes().CreateObject("Board", &crate.transform());
    board.transform().SetPosition(camera->transform().position() + camera->transform().forward() * 1.5F);
    board.transform().SetRotation(camera->transform().rotation());
    PhysicsMeshData mesh;
    mesh.vertices = {{2, -1, 0}, {2, 1, 0}, {4, 1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // The first sub-mesh has one triangle, so the triangle that is hit comes second or later in
    // the mesh as a whole. It must be traced back to its sub-mesh to find the material: using the
    // first material would print wall_left.
    mesh.subMeshes = {{0, 1, 2}, {3, 4, 5, 3, 5, 6, 3, 5, 4, 3, 6, 5}};
    board.AddComponent<MeshCollider>().SetMesh(mesh);
    // The materials are matched to the sub-meshes by position, which gives wall_centre to the quad
    // under the crosshair.
    board.AddComponent<MeshRenderer>().SetSharedMaterials(materials);
    app->Step();

    Type("camerapick");
    EXPECT_EQ(LastEntry(), "$ camerapick\nModel data:\n\nModel name: Crate\nModel texture: wall_centre");

    // High above the level the crosshair meets nothing but sky.
    Health::instance->transform().SetPosition({0.0F, 2000.0F, 0.0F});
    app->Step();
    Type("camerapick");
    EXPECT_EQ(LastEntry(), "$ camerapick");
}

TEST_F(Scenario_Console, SpawnPutsTheEntityOfTheListAtThePlayerAndCamerafogReadsAndSetsTheFog)
{
    const Vector3 at = Health::instance->transform().position();
    // The level may hold statues of its own, so the test counts from what is there.
    const std::size_t before = scenes().FindObjectsOfType<VYR173AI>(true).size();
    Type("spawn 173");
    EXPECT_EQ(LastEntry(), "$ spawn 173\n173 spawned.");
    const std::vector<VYR173AI*> statues = scenes().FindObjectsOfType<VYR173AI>(true);
    ASSERT_EQ(statues.size(), before + 1);
    // The check takes the last one found to be the new statue.
    EXPECT_LT(glm::length(statues.back()->transform().position() - at), 1.0F);
    EXPECT_TRUE(statues.back()->canMove);

    // With two numbers the command sets the near and far distance, and without any it reports
    // them.
    Type("camerafog 15 20");
    Type("camerafog");
    EXPECT_EQ(LastEntry(), "$ camerafog\nFOG near value: 15, far value: 20");
    EXPECT_EQ(RenderSettings::Scene(scenes()).fogEndDistance, 20.0F);
}

TEST_F(Scenario_Console, SpawnitemLaysTheItemAtThePlayersFeetAndTakingItPopsUpItsAchievementOnce)
{
    Achievements* achievements = Achievements::instance.Get();
    ASSERT_NE(achievements, nullptr);
    Animation* popUp = achievements->achAnim.Get();
    ASSERT_NE(popUp, nullptr);
    const GameObject* player = scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 at = player->transform().position();

    Type("spawnitem VYR860");
    EXPECT_EQ(LastEntry(), "$ spawnitem VYR860\nVYR-860 key spawned.");
    ItemScript* card = LyingNearest("vyr860", at);
    ASSERT_NE(card, nullptr);
    const Vector3 lying = card->transform().position();
    EXPECT_LT(glm::length(Vector2(lying.x - at.x, lying.z - at.z)), 0.01F) << "straight below the player";
    EXPECT_LT(lying.y, at.y - 0.5F) << "on the floor";
    // The hand finds the item while the game runs, so some frames have to pass before the tap.
    RunFor(0.2);
    ASSERT_EQ(RoomTemplates::instance->pickuphand.Get(), &card->gameObject()) << "the player stands at the item";
    // The tap is dealt with in the frame that follows it.
    RoomTemplates::instance->Tap();
    app->Step();
    EXPECT_EQ(achievements->achievementsAcquired, std::vector<std::string>{"860"});
    ASSERT_NE(achievements->achName.Get(), nullptr);
    EXPECT_EQ(Drawn(*achievements->achName), achievements->Record("860")->AchName);
    EXPECT_TRUE(popUp->isPlaying()) << "the pop-up slides in";

    // The first pop-up could still be playing, and the last check would then see it and not a
    // second one.
    popUp->Stop();
    Type("spawnitem vyr860");
    RunFor(0.2);
    // The first key has been taken, so the nearest one is now the newly spawned key.
    ASSERT_EQ(RoomTemplates::instance->pickuphand.Get(), &LyingNearest("vyr860", at)->gameObject());
    RoomTemplates::instance->Tap();
    app->Step();
    EXPECT_EQ(achievements->achievementsAcquired, std::vector<std::string>{"860"}) << "granted once";
    EXPECT_FALSE(popUp->isPlaying()) << "no second pop-up";
}

TEST_F(Scenario_Console, TheHudCountsTheFrameRateInPausesTooAndShowfpsSwitchesTheCounter)
{
    ASSERT_NE(Settings::instance.Get(), nullptr);
    GameObject* counter = Settings::instance->FPSCounter.Get();
    ASSERT_NE(counter, nullptr) << "the game scene has a frame-rate counter";
    EXPECT_TRUE(counter->activeInHierarchy()) << "shown on a fresh install";
    auto* shown = counter->GetComponent<ui::Text>();
    ASSERT_NE(shown, nullptr);
    // Stops the game clock, so the counter can only advance by real time.
    scenes().time().SetTimeScale(0.0F);
    // The condition never holds, so exactly 50 frames run: 50 times 0.02 s is one second, hence 50
    // FPS.
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(Drawn(*shown), "50 FPS") << "frames of 0.02 s of real time";

    // Without an argument the command flips the counter, which is on at this point; with ON it
    // sets the state outright.
    Type("showfps");
    EXPECT_EQ(LastEntry(), "$ showfps\nFPS COUNTER OFF.");
    EXPECT_FALSE(counter->activeInHierarchy());
    Type("showfps ON");
    EXPECT_EQ(LastEntry(), "$ showfps ON\nFPS COUNTER ON.");
    EXPECT_TRUE(counter->activeInHierarchy());
}

} // namespace
} // namespace facility
