// What a new game of the seed "abc" tells the player once play has begun: a message shown on the HUD line reaches
// the line's text widget and the interface, and clears 5 s later; the code texts and the save monitor show theirs.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_NewGameHud : public test::GameAppFixture {
protected:
    // A new game from the command line, given its first tap by itself once the level stands.
    void SetUp() override
    {
        StartNewGameUntilPlay();
        if (HasFatalFailure()) {
            return;
        }
        hub = RoomTemplates::instance.Get();
        ASSERT_NE(hub, nullptr);
        HoldTheStatueStill();
    }

    // What the interface shows of the text object.
    [[nodiscard]] std::string OnScreen(GameObject& line)
    {
        UiSystem* ui = scenes().services().Find<UiSystem>();
        auto* rect = line.GetComponent<ui::RectTransform>();
        const UiElement* element = ui != nullptr && rect != nullptr ? ui->Find(rect->ExistingElement()) : nullptr;
        return element != nullptr && element->text ? element->text->text : "<not drawn>";
    }

    RoomTemplates* hub = nullptr;
};

TEST_F(Scenario_NewGameHud, AMessageOnTheHudLineIsDrawnAndClearsAfterFiveSeconds)
{
    GameObject* line = scenes().Find("HUD/ShowText");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(hub->showText.Get(), line);
    const std::string message = GameText("game.ds.keyNothing");
    hub->ShowText(message);
    EXPECT_EQ(line->GetComponent<ui::Text>()->text, message);
    app->Step();
    EXPECT_EQ(OnScreen(*line), message);

    RunFor(4.9);
    EXPECT_EQ(OnScreen(*line), message);
    RunFor(0.2);
    EXPECT_EQ(line->GetComponent<ui::Text>()->text, "");
    EXPECT_EQ(OnScreen(*line), "");
}

TEST_F(Scenario_NewGameHud, TheCodeTextsShowTheDoorCodesAndTheSaveMonitorItsAnswer)
{
    // The scene's own text objects, switched off until a document or the monitor shows them.
    EXPECT_EQ(hub->doc372code->GetComponent<ui::Text>()->text, hub->MTCode);
    EXPECT_EQ(hub->burntnotecode->GetComponent<ui::Text>()->text, hub->AccessCode);
    hub->SaveMonitor();
    const ui::Text& answer = *hub->saveMonitor->GetComponent<ui::Text>();
    EXPECT_EQ(answer.text, "You cant save") << "a new game from the command line is played on Safe";
    EXPECT_EQ(answer.color, Color(1.0F, 0.0F, 0.0F, 1.0F));
}

} // namespace
} // namespace facility
