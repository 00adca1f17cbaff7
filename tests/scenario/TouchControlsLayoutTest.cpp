// The game's on-screen buttons as a phone shows them: on the usual screen shapes every button of the touch layout
// lies on the screen and no two of them overlap, so a finger meant for one never lands on another.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/content/GameInputButton.hpp"
#include "tests/scenario/GameSceneFixture.hpp"

namespace facility {
namespace {

class Scenario_TouchControlsLayout : public test::GameSceneFixture {};

// The comparisons are strict, so buttons that only share an edge do not overlap: with one at x 0,
// width 100 and the next at x 100, 100 < 0 + 100 is false.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Scenario_TouchControlsLayout, NoTwoButtonsOverlapOnWideOrSquareScreens)
{
    OpenGameScene();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* controls = scenes().Find("HUD/TouchControls");
    ASSERT_NE(controls, nullptr);
    UiSystem* ui = scenes().services().Find<UiSystem>();
    ASSERT_NE(ui, nullptr);

    struct Screen {
        int width;
        int height;
    };
    // The shapes are 16:9, 20:9 and 4:3. The scene is opened once and only the screen size
    // changes, so the rectangles have to be read again in each pass.
    for (const Screen screen : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ui->SetScreenSize(screen.width, screen.height);
        std::vector<std::pair<std::string, Rect>> buttons;
        // Only direct children of the controls object are looked at; a button nested deeper would
        // go unchecked.
        for (Transform* child : controls->transform().children()) {
            GameObject& button = child->gameObject();
            auto* rect = button.GetComponent<ui::RectTransform>();
            if (button.GetComponent<GameInputButton>() != nullptr && rect != nullptr) {
                buttons.emplace_back(button.name(), ui->ScreenRect(rect->Element()));
            }
        }
        // Without at least nine buttons the test stops here, since an empty list would let the
        // loops below pass without checking anything.
        ASSERT_GT(buttons.size(), 8U);
        for (std::size_t a = 0; a < buttons.size(); ++a) {
            const Rect& box = buttons[a].second;
            // Touching the border is allowed: on a 1280 wide screen a button ending at exactly
            // 1280 passes.
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width &&
                        box.y + box.height <= screen.height)
                << buttons[a].first << " reaches off the screen";
            // Starting at a + 1 compares each pair once and no button with itself; nine buttons
            // give 36 pairs.
            for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                EXPECT_FALSE(Overlap(box, buttons[b].second)) << buttons[a].first << " overlaps " << buttons[b].first;
            }
        }
    }
}

} // namespace
} // namespace facility
