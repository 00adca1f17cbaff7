/*
 * Tests UiSystem on its own, without scenes or components. Each fixture owns a UiSystem with one
 * canvas; tests create elements under it, set their optional parts such as image, button or slider
 * through Find, and then read back rectangles, hits, values and notifications. Pointer tests
 * mostly call PointerDown, PointerMove and PointerUp directly, while others send scripted events
 * through Input and ProcessInput, one call for each frame. Rectangles are given by their
 * bottom-left corner and size, with y growing upward, and the expected numbers follow from that.
 */
#include "engine/services/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/input/Input.hpp"
#include "engine/services/input/ScriptedInputService.hpp"

namespace facility {
namespace {

// Compares each side with a tolerance of a thousandth of a pixel, since scaling and turning leave
// rounding errors. The name is printed on failure, which tells table cases apart.
void ExpectRect(const Rect& actual, const Rect& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3F) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3F) << name;
    EXPECT_NEAR(actual.width, expected.width, 1e-3F) << name;
    EXPECT_NEAR(actual.height, expected.height, 1e-3F) << name;
}

// A canvas of 800 by 600 units on an 800 by 600 screen, so units are pixels unless a test changes it.
struct UiFixture : testing::Test {
    // Declared before the canvas id, whose initialiser already calls into it.
    UiSystem ui;
    UiElementId canvas = ui.CreateCanvas("Canvas");

    // Places an element by its parent's bottom-left corner: anchors and pivot are all zero, so the
    // rectangle's x and y are offsets from that corner and its size is taken as it is. For a
    // parent at (100, 100), an x of 10 ends up at 110 on screen.
    UiElementId Panel(UiElementId parent, const char* name, Rect rect)
    {
        const UiElementId id = ui.CreateElement(parent, name,
                                                {.anchorMin = {0, 0},
                                                 .anchorMax = {0, 0},
                                                 .pivot = {0, 0},
                                                 .anchoredPosition = {rect.x, rect.y},
                                                 .sizeDelta = {rect.width, rect.height}});
        // The image makes the element visible and lets the pointer hit it; elements made directly
        // with CreateElement in these tests have none unless it is added.
        ui.Find(id)->image = UiImage{};
        return id;
    }

    // The counter is captured by reference, so it must be alive for as long as the button can
    // still be clicked.
    UiElementId Button(const char* name, Rect rect, int& clicks)
    {
        const UiElementId id = Panel(canvas, name, rect);
        ui.Find(id)->button = UiButton{};
        ui.Find(id)->button->onClick.AddListener([&clicks] { ++clicks; });
        return id;
    }

    // A whole press in one call, with a single move between down and up. Giving two different
    // points makes the release land elsewhere than the press.
    void Tap(const Vector2& down, const Vector2& up, int pointer = 0)
    {
        ui.PointerDown(pointer, down);
        ui.PointerMove(pointer, up);
        ui.PointerUp(pointer, up);
    }

    // Runs after the canvas was created, so the canvas has to take its scale from a screen size
    // set later.
    void SetUp() override { ui.SetScreenSize(800, 600); }
};

using Ui_Layout = UiFixture;
using Ui_Pointer = UiFixture;
using Ui_Widgets = UiFixture;

// Each case has a single element on the canvas, so its screen rectangle depends on nothing but the
// canvas scale and its own anchors, pivot, offset, size and scale.
TEST_F(Ui_Layout, AnchoredRectanglesScaleWithTheScreen)
{
    struct Case {
        const char* name;
        int screenWidth;
        int screenHeight;
        float match;
        RectTransform rect;
        Rect expected;
    };
    // The scale is screen size over reference size. At 1600 pixels for 800 units it is 2, so (10,
    // 20, 100, 50) becomes (20, 40, 200, 100). For the top-right corner the right edge is at 800 -
    // 5 = 795, so x is 795 - 40 = 755. When stretched, sizeDelta is added to the parent's size:
    // 800 - 20 = 780 wide, with 10 left on either side. On the wide screen a match of 1 uses the
    // height alone, 600 / 600 = 1.
    const Case cases[] = {
        {"bottom-left corner at reference size",
         800,
         600,
         0,
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {100, 50}},
         {10, 20, 100, 50}},
        {"twice the reference width",
         1600,
         1200,
         0,
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {100, 50}},
         {20, 40, 200, 100}},
        {"centred with a centre pivot", 800, 600, 0, {.sizeDelta = {100, 50}}, {350, 275, 100, 50}},
        {"top-right corner",
         800,
         600,
         0,
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-5, -5},
          .sizeDelta = {40, 30}},
         {755, 565, 40, 30}},
        {"stretched with margins",
         800,
         600,
         0,
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -40}},
         {10, 20, 780, 560}},
        {"matching height on a wide screen",
         1600,
         600,
         1,
         {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {100, 100}},
         {0, 0, 100, 100}},
        {"scaled about its pivot", 800, 600, 0, {.sizeDelta = {100, 50}, .localScale = {2, 2}}, {300, 250, 200, 100}},
    };
    for (const Case& c : cases) {
        // Screen size and match are both set for each case, so nothing carries over from the one
        // before.
        ui.SetScreenSize(c.screenWidth, c.screenHeight);
        ui.Find(canvas)->canvas->matchWidthOrHeight = c.match;
        const UiElementId element = ui.CreateElement(canvas, c.name, c.rect);
        ExpectRect(ui.ScreenRect(element), c.expected, c.name);
        ui.Destroy(element);
    }
    ui.SetScreenSize(1600, 600);
    ui.Find(canvas)->canvas->matchWidthOrHeight = 0.5F;
    // The scale is 2 by width and 1 by height. Blending the logarithms gives 2 to the power 0.5,
    // about 1.414, whereas a plain average would give 1.5.
    EXPECT_NEAR(ui.CanvasScale(canvas), std::sqrt(2.0F), 1e-4F) << "half-way between 2 and 1 in log space";
}

TEST_F(Ui_Layout, ChildrenFollowTheirParent)
{
    const UiElementId panel = Panel(canvas, "panel", {100, 100, 200, 100});
    const UiElementId child =
        ui.CreateElement(panel, "child", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {20, 10}});
    // The panel's top-right corner is at (100 + 200, 100 + 100) = (300, 200). The child is centred
    // on it, so its own corner is half its size away: 300 - 10 and 200 - 5.
    ExpectRect(ui.ScreenRect(child), {290, 195, 20, 10}, "centred on the parent's top-right corner");
    // ScreenPosition gives the pivot's place, not the rectangle's corner.
    EXPECT_EQ(ui.ScreenPosition(child), Vector2(300, 200));
    // Canvas points are measured from the bottom-left corner: the middle of the screen comes out
    // as (400, 300), not as zero.
    EXPECT_EQ(ui.ScreenToCanvasPoint(canvas, {400, 300}), Vector2(400, 300));
}

TEST_F(Ui_Layout, LayoutGroupsPlaceTheirChildren)
{
    // The sizes are what the children ask for; the group may override them, as the grid does with
    // its cell size and the two control flags with one side.
    struct Case {
        const char* name;
        UiLayoutGroup group;
        std::vector<Vector2> childSizes;
        std::vector<Rect> expected;
    };
    // The group is 200 by 100 units with its bottom-left corner at (100, 100); its top edge is at y = 200.
    const Case cases[] = {
        {"a column under the top padding",
         {.kind = UiLayoutKind::Vertical, .padding = {.left = 5, .top = 10}, .spacing = {0, 4}},
         {{50, 20}, {80, 30}, {10, 10}},
         {{105, 170, 50, 20}, {105, 136, 80, 30}, {105, 122, 10, 10}}},
        {"a column of the inner width",
         {.kind = UiLayoutKind::Vertical, .padding = {.left = 10, .right = 20}, .childControlWidth = true},
         {{50, 20}, {80, 30}},
         {{110, 180, 170, 20}, {110, 150, 170, 30}}},
        {"a row with spacing",
         {.kind = UiLayoutKind::Horizontal, .padding = {.left = 2, .top = 3}, .spacing = {6, 0}},
         {{40, 20}, {30, 50}},
         {{102, 177, 40, 20}, {148, 147, 30, 50}}},
        {"a row of the inner height",
         {.kind = UiLayoutKind::Horizontal, .padding = {.top = 10, .bottom = 30}, .childControlHeight = true},
         {{40, 20}, {30, 50}},
         {{100, 130, 40, 60}, {140, 130, 30, 60}}},
        {"a grid with as many columns as fit",
         {.kind = UiLayoutKind::Grid, .padding = {.left = 10}, .spacing = {5, 5}, .cellSize = {60, 40}},
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{110, 160, 60, 40}, {175, 160, 60, 40}, {240, 160, 60, 40}, {110, 115, 60, 40}}},
        {"a grid of two columns",
         {.kind = UiLayoutKind::Grid, .cellSize = {30, 20}, .columns = 2},
         {{1, 1}, {1, 1}, {1, 1}},
         {{100, 180, 30, 20}, {130, 180, 30, 20}, {100, 160, 30, 20}}},
    };
    // In the first column the top is 200 - 10 = 190; the first child takes 20 down to 170, and
    // after a gap of 4 the second takes 30 down to 136. In the first grid the inner width is 190,
    // and three cells with two gaps are exactly 3 * 60 + 2 * 5 = 190, so an exact fit still counts
    // and the fourth cell wraps to 160 - 5 - 40 = 115.
    for (const Case& c : cases) {
        const UiElementId group = Panel(canvas, c.name, {100, 100, 200, 100});
        ui.Find(group)->layoutGroup = c.group;
        std::vector<UiElementId> children;
        for (const Vector2& size : c.childSizes) {
            // Anchors and positions of their own are replaced by the group's; the pivot is kept.
            children.push_back(ui.CreateElement(
                group, "child", {.pivot = {0.25F, 0.75F}, .anchoredPosition = {33, -7}, .sizeDelta = size}));
        }
        // The expected rectangles ignore the children's off-centre pivots, so the group has to
        // allow for each pivot when it sets a position.
        for (std::size_t i = 0; i < children.size(); ++i) {
            ExpectRect(ui.ScreenRect(children[i]), c.expected[i], c.name);
        }
        ui.Destroy(group);
    }
}

TEST_F(Ui_Layout, AFittedGroupGrowsWithWhatItHoldsAndSkipsHiddenChildren)
{
    const UiElementId view = Panel(canvas, "view", {100, 100, 200, 100});
    // Hangs from the view's top edge and is as wide as the view; with its pivot at the top,
    // growing in height extends it downward only.
    const UiElementId list = ui.CreateElement(
        view, "list", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, 0}});
    // No kind is given, so this also relies on the default, which lays the children out as a
    // column.
    ui.Find(list)->layoutGroup = UiLayoutGroup{
        .padding = {.top = 4, .bottom = 6}, .spacing = {0, 2}, .childControlWidth = true, .fitContent = true};
    std::vector<UiElementId> rows;
    for (int i = 0; i < 4; ++i) {
        // The rows have no width of their own; the 200 units expected below come from the group's
        // control of the width.
        rows.push_back(ui.CreateElement(list, "row", {.sizeDelta = {0, 30}}));
    }
    ui.SetActive(rows[1], false);
    // Three visible rows of 30, two gaps of 2 and padding of 4 + 6 make 104. The top stays at 200,
    // so the bottom is at 96, which is below the view's own edge at 100.
    ExpectRect(ui.ScreenRect(list), {100, 96, 200, 104}, "three rows, two gaps and the padding");
    // The first row ends at 200 - 4 - 30 = 166. One gap and one row further down is 166 - 2 - 30 =
    // 134; a gap kept for the hidden row would lower it.
    ExpectRect(ui.ScreenRect(rows[2]), {100, 134, 200, 30}, "the hidden row leaves no gap");
}

TEST_F(Ui_Layout, ARotatedElementTurnsAboutItsPivotWithWhatItHolds)
{
    const UiElementId dial = Panel(canvas, "dial", {100, 100, 200, 100});
    // The angle is in degrees and turns counter-clockwise. An offset (x, y) from the pivot becomes
    // (-y, x), so the corner at (200, 100) from the pivot goes to (-100, 200), which is (0, 300)
    // on the screen.
    ui.Find(dial)->rect.rotation = 90;
    const UiElementId marker = ui.CreateElement(dial, "marker", {.anchorMin = {1, 1}, .anchorMax = {1, 1}});
    // By default a pivot and anchors are at the centre, so this element's pivot falls on the
    // marker's own point whatever size the marker has. Its turn of -90 cancels the dial's 90.
    const UiElementId upright =
        ui.CreateElement(marker, "upright", {.pivot = {0, 0}, .sizeDelta = {40, 10}, .rotation = -90});

    EXPECT_NEAR(glm::distance(ui.ScreenPosition(dial), Vector2(100, 100)), 0, 1e-3F) << "the pivot stays";
    const Vector2 corner = ui.ScreenPosition(marker);
    EXPECT_NEAR(corner.x, 0, 1e-3F) << "the top-right corner turned a quarter to the left";
    EXPECT_NEAR(corner.y, 300, 1e-3F);
    ExpectRect(ui.ScreenRect(upright), {0, 300, 40, 10}, "turned back upright about its own pivot");

    // The turned dial covers x 0 to 100 and y 100 to 300, and before the turn it covered x 100 to
    // 300 and y 100 to 200. Each of the two points lies in just one of these, so a hit test that
    // ignored the turn would fail both checks.
    EXPECT_EQ(ui.HitTest({50, 250}), dial) << "inside the turned rectangle";
    EXPECT_EQ(ui.HitTest({250, 150}), UiElementId{}) << "where it was before it turned";

    RenderScene scene;
    ui.Draw(scene);
    // Only the dial has an image, so the marker and the upright element add no quads.
    ASSERT_EQ(scene.Overlay().size(), 1U);
    const OverlayQuad& drawn = scene.Overlay().front();
    EXPECT_NEAR(drawn.angle, glm::half_pi<float>(), 1e-5F) << "the renderer turns the quad about its centre";
    // The quad keeps its unturned size and carries the angle separately. The dial's centre, (100,
    // 50) from the pivot, turns to (-50, 100), which is (50, 200) on the screen; taking off half
    // the size gives (-50, 150).
    ExpectRect(drawn.rect, {-50, 150, 200, 100}, "centred where the turn took the centre");
}

// The count is cumulative, so each later tap is checked by the number staying at 1.
TEST_F(Ui_Pointer, AButtonClicksOnReleaseOverItself)
{
    int clicks = 0;
    const UiElementId button = Button("button", {100, 100, 100, 40}, clicks);

    Tap({150, 120}, {152, 118});
    EXPECT_EQ(clicks, 1);
    Tap({150, 120}, {400, 400});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    Tap({400, 400}, {150, 120});
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    ui.Find(button)->button->interactable = false;
    Tap({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 1) << "not interactable";
    // Switched back on so that being hidden is the one reason left for the last tap to do nothing.
    ui.Find(button)->button->interactable = true;
    ui.SetActive(button, false);
    Tap({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 1) << "hidden";
}

// The two buttons overlap from 150 to 200 on both axes, and the tap at (175, 175) lies in that
// square. The tap at (105, 105) is over the first button alone.
TEST_F(Ui_Pointer, TheTopmostElementTakesThePointer)
{
    int below = 0;
    int above = 0;
    const UiElementId first = Button("first", {100, 100, 100, 100}, below);
    const UiElementId second = Button("second", {150, 150, 100, 100}, above);
    (void)second;
    Tap({175, 175}, {175, 175});
    EXPECT_EQ(above, 1) << "the later sibling is on top";
    // Changing the order of siblings is enough to change which one takes the pointer; neither
    // rectangle moves.
    ui.SetAsLastSibling(first);
    Tap({175, 175}, {175, 175});
    EXPECT_EQ(below, 1);

    // A child without a graphic is not hit; a child image passes the press to the button above it.
    const UiElementId label = Panel(first, "label", {0, 0, 10, 10});
    // The label has an image but no button, so the press that hits it has to travel up to its
    // parent.
    Tap({105, 105}, {105, 105});
    EXPECT_EQ(below, 2);
    // Now the label is skipped by the hit test and the button is hit itself. Either way one tap
    // counts once.
    ui.Find(label)->image->raycastTarget = false;
    Tap({105, 105}, {105, 105});
    EXPECT_EQ(below, 3);
}

// One pointer is pressed, moved three times and lifted, and the names of the events are gathered
// in the order they arrive.
TEST_F(Ui_Pointer, DragsBeginPastTheThresholdAndReportDeltas)
{
    const UiElementId knob = Panel(canvas, "knob", {0, 0, 200, 200});
    std::vector<std::string> seen;
    Vector2 total{0.0F};
    PointerHandlers& handlers = ui.Find(knob)->pointer;
    handlers.onPointerDown = [&](const PointerEventData& e) { seen.push_back("down " + std::to_string(e.pointerId)); };
    handlers.onPointerUp = [&](const PointerEventData&) { seen.emplace_back("up"); };
    handlers.onPointerClick = [&](const PointerEventData&) { seen.emplace_back("click"); };
    handlers.onBeginDrag = [&](const PointerEventData& e) {
        seen.emplace_back("begin drag");
        // The press position stays where the pointer went down, although the drag begins only at x
        // = 62.
        EXPECT_EQ(e.pressPosition, Vector2(50, 50));
    };
    handlers.onDrag = [&](const PointerEventData& e) {
        seen.emplace_back("drag");
        total += e.delta;
    };
    handlers.onEndDrag = [&](const PointerEventData&) { seen.emplace_back("end drag"); };

    ui.PointerDown(3, {50, 50});
    // 5 pixels from the press stays under the threshold, and the next move, 12 pixels from it,
    // passes it. That move raises both the beginning and the first drag.
    ui.PointerMove(3, {55, 50});
    ui.PointerMove(3, {62, 50});
    ui.PointerMove(3, {70, 60});
    ui.PointerUp(3, {70, 60});
    const std::vector<std::string> expected{"down 3", "begin drag", "drag", "drag", "up", "click", "end drag"};
    EXPECT_EQ(seen, expected) << "moving 5 pixels is no drag; the same element may still be clicked";
    // Each delta runs from the move before, not from the press: 62 - 55 = 7 and 70 - 62 = 8 make
    // 15. The first 5 pixels, moved before the drag began, are not reported.
    EXPECT_EQ(total, Vector2(15, 10));
}

TEST_F(Ui_Widgets, TogglesAndSlidersNotifyUnlessSetSilently)
{
    const UiElementId toggle = Panel(canvas, "toggle", {0, 0, 50, 50});
    const UiElementId check = Panel(toggle, "check", {0, 0, 10, 10});
    ui.Find(toggle)->toggle = UiToggle{.isOn = false, .graphic = check};
    std::vector<bool> toggled;
    ui.Find(toggle)->toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });
    // Sets the value the toggle already has, without notifying, so nothing is added to the list.
    ui.SetToggle(toggle, false, false);
    Tap({25, 25}, {25, 25});
    EXPECT_TRUE(ui.Find(toggle)->toggle->isOn);
    EXPECT_TRUE(ui.IsActiveInHierarchy(check));
    ui.SetToggle(toggle, false, false);
    EXPECT_FALSE(ui.IsActiveInHierarchy(check));
    // Three changes were asked for, and the tap is the one that notified; the two silent sets left
    // no entry.
    EXPECT_EQ(toggled, std::vector<bool>{true});

    const UiElementId slider = Panel(canvas, "slider", {100, 100, 200, 20});
    // The fill starts with no width, as both anchors are at the left and its size is zero, so the
    // width seen later is the slider's doing.
    const UiElementId fill =
        ui.CreateElement(slider, "fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {0, 0}});
    ui.Find(slider)->slider = UiSlider{.minValue = 0.5F, .maxValue = 4.0F, .value = 1.0F, .fillRect = fill};
    std::vector<float> values;
    ui.Find(slider)->slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Pressing is enough to set the value, without a drag. The point is 50 pixels into a slider
    // 200 wide, a quarter of the way, so the value is 0.5 + 0.25 * 3.5 = 1.375.
    ui.PointerDown(0, {150, 110});
    EXPECT_FLOAT_EQ(ui.Find(slider)->slider->value, 0.5F + 0.25F * 3.5F);
    ui.PointerMove(0, {400, 110});
    ui.PointerUp(0, {400, 110});
    EXPECT_FLOAT_EQ(ui.Find(slider)->slider->value, 4.0F) << "dragged past the end";
    ExpectRect(ui.ScreenRect(fill), {100, 100, 200, 20}, "the fill reaches the value");
    ui.SetSliderValue(slider, 2.0F, false);
    // One entry for the press and one for the drag. Lifting the pointer at the same point adds
    // none, and neither does the silent set.
    EXPECT_EQ(values.size(), 2U);
    ui.Find(slider)->slider->wholeNumbers = true;
    // With whole numbers on, 2.6 is rounded to the nearest one, not cut down to 2.
    ui.SetSliderValue(slider, 2.6F);
    EXPECT_FLOAT_EQ(ui.Find(slider)->slider->value, 3.0F);
}

TEST_F(Ui_Widgets, InputFieldsTakeTypedTextWhileFocused)
{
    const UiElementId field = Panel(canvas, "field", {0, 0, 300, 40});
    const UiElementId shown = ui.CreateElement(field, "Text");
    ui.Find(shown)->text = UiText{};
    ui.Find(field)->inputField = UiInputField{.characterLimit = 6, .textComponent = shown};
    std::vector<std::string> events;
    ui.Find(field)->inputField->onSubmit.AddListener([&](const std::string& t) { events.push_back("submit " + t); });
    ui.Find(field)->inputField->onEndEdit.AddListener([&](const std::string& t) { events.push_back("end " + t); });

    ScriptedInputService script;
    Input input;
    // One frame as a game would run it: poll the events, begin the input frame with them, then let
    // the interface process it.
    const auto frame = [&] {
        std::vector<InputEvent> polled;
        script.Poll(polled);
        input.BeginFrame(polled);
        ui.ProcessInput(input);
    };
    script.Add(InputEvent::TextTyped("ignored"));
    // The tap is set one frame after the text, so the text arrives while no field has the focus.
    script.Tap({10, 10}, 1, true);
    frame();
    EXPECT_TRUE(ui.Find(field)->inputField->text.empty()) << "typed before the field had focus";
    frame();
    EXPECT_EQ(ui.FocusedInputField(), field);

    // The text has seven characters, so the last one does not fit in the limit of six. What is
    // kept ends in a space, and the backspace removes that. The limit counts characters and not
    // bytes: ë takes two bytes in UTF-8, so a byte limit would have cut earlier.
    script.Add(InputEvent::TextTyped("Zoë's s"));
    script.Press(KeyCode::Backspace);
    frame();
    EXPECT_EQ(ui.Find(field)->inputField->text, "Zoë's") << "six characters kept, then one removed";
    EXPECT_EQ(ui.Find(shown)->text->text, "Zoë's");
    frame();
    script.Press(KeyCode::Return);
    frame();
    // Return submits first and then ends the edit, and it gives up the focus, as the next check
    // shows.
    EXPECT_EQ(events, (std::vector<std::string>{"submit Zoë's", "end Zoë's"}));
    EXPECT_FALSE(ui.FocusedInputField());
}

// Adds one focused field with a limit of eight characters, a text element that shows it, and a
// record of each change. The field's elements are created by member initialisers, which run before
// SetUp and after the base class has made the canvas.
struct TypingFixture : UiFixture {
    UiElementId field = Panel(canvas, "field", {0, 0, 300, 40});
    UiElementId shown = ui.CreateElement(field, "Text");
    ScriptedInputService script;
    Input input;
    std::vector<std::string> changes;

    void SetUp() override
    {
        // The base version has to be called here, since this override replaces it and the screen
        // size would otherwise not be set.
        UiFixture::SetUp();
        ui.Find(shown)->text = UiText{};
        ui.Find(field)->inputField = UiInputField{.characterLimit = 8, .textComponent = shown};
        ui.Find(field)->inputField->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        // Focuses the field directly, so the tests can type from their first frame without a tap.
        ui.Focus(field);
    }

    // One frame of these events, in order; keys go down and come up in the next frame.
    void Frame(std::vector<InputEvent> events)
    {
        for (InputEvent& event : events) {
            script.Add(std::move(event));
        }
        std::vector<InputEvent> polled;
        script.Poll(polled);
        input.BeginFrame(polled);
        // The clipboard is handed over as a function, so its text is read from the script when the
        // interface calls it.
        ui.ProcessInput(input, [this] { return script.ClipboardText(); });
        for (const InputEvent& event : polled) {
            if (event.type == InputEventType::KeyDown) {
                // Added after the poll, so the key is still down during this frame and its release
                // waits for the next one. This is what limits a held Shift or Control to one call
                // of Frame: a selection made with Shift does not affect the typing in the next
                // step.
                script.Add(InputEvent::Key(event.key, false));
            }
        }
    }

    [[nodiscard]] const UiInputField& Field() { return *ui.Find(field)->inputField; }
};

using Ui_Typing = TypingFixture;

TEST_F(Ui_Typing, KeysMoveTheCaretSelectAndEditAtIt)
{
    using Key = KeyCode;
    const auto down = [](Key key) { return InputEvent::Key(key, true); };
    // What the field must hold after the events. The caret and the anchor count characters; when
    // they differ, the text between them is selected.
    struct Step {
        const char* name;
        std::vector<InputEvent> events;
        std::string text;
        int caret;
        int anchor;
    };
    // The steps build on one another, so their order matters. After "héllo" the caret is at 5; two
    // moves left put it at 3, and typing X there gives "hélXlo" with the caret at 4. Shift-right
    // twice from the start selects "hé", which J then replaces. In the last step five of eight
    // characters are used, so "012" fits before "JX" and the other digits are dropped.
    const Step steps[] = {
        {"typed at the end", {InputEvent::TextTyped("héllo")}, "héllo", 5, 5},
        {"two left, typed in the middle",
         {down(Key::LeftArrow), InputEvent::KeyRepeated(Key::LeftArrow), InputEvent::TextTyped("X")},
         "hélXlo",
         4,
         4},
        {"home, then shift-right twice selects", {down(Key::Home)}, "hélXlo", 0, 0},
        {"", {down(Key::LeftShift), down(Key::RightArrow), InputEvent::KeyRepeated(Key::RightArrow)}, "hélXlo", 2, 0},
        {"typing replaces the selection", {InputEvent::TextTyped("J")}, "JlXlo", 1, 1},
        {"delete removes after the caret", {down(Key::Delete)}, "JXlo", 1, 1},
        {"backspace repeats",
         {down(Key::End), down(Key::Backspace), InputEvent::KeyRepeated(Key::Backspace)},
         "JX",
         2,
         2},
        {"control-A selects everything", {down(Key::LeftControl), down(Key::A)}, "JX", 2, 0},
        {"left collapses a selection to its start", {down(Key::LeftArrow)}, "JX", 0, 0},
        {"backspace at the start does nothing", {down(Key::Backspace)}, "JX", 0, 0},
        {"line breaks and tabs are not typed", {InputEvent::TextTyped("a\tb\nc")}, "abcJX", 3, 3},
        {"the limit keeps what fits", {InputEvent::TextTyped("0123456789")}, "abc012JX", 6, 6},
    };
    for (const Step& step : steps) {
        Frame(step.events);
        EXPECT_EQ(Field().text, step.text) << step.name;
        EXPECT_EQ(Field().caretPosition, step.caret) << step.name;
        EXPECT_EQ(Field().selectionAnchor, step.anchor) << step.name;
        // The text element has to show the same words after each step, not just at the end.
        EXPECT_EQ(ui.Find(shown)->text->text, step.text) << step.name;
    }
    // Each change of the text notifies once: the two backspaces give "JXl" and "JX" separately,
    // while "abc", typed as one event, gives one entry. Steps that only move the caret or select,
    // and the backspace at the start, give none.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"héllo", "hélXlo", "JlXlo", "JXlo", "JXl", "JX", "abcJX", "abc012JX"}));
}

TEST_F(Ui_Typing, APasteIsTypedAndACompositionShowsUntilTyped)
{
    script.SetClipboardText("line one\nand two");
    // Leaves the caret between a and b, so the paste has to go into the middle of the text.
    Frame({InputEvent::TextTyped("ab"), InputEvent::Key(KeyCode::LeftArrow, true)});
    Frame({InputEvent::Key(KeyCode::RightControl, true), InputEvent::Key(KeyCode::V, true)});
    // Two of eight characters are used, so six of the pasted ones fit: "line o". They go in after
    // the a, which moves the caret from 1 to 7.
    EXPECT_EQ(Field().text, "aline ob") << "eight characters at most, line breaks left out";
    EXPECT_EQ(Field().caretPosition, 7);
    Frame({InputEvent::Key(KeyCode::V, true)});
    EXPECT_EQ(Field().text, "aline ob") << "V alone pastes nothing";

    ui.SetInputText(field, "ce");
    Frame({InputEvent::Key(KeyCode::Home, true), InputEvent::Key(KeyCode::RightArrow, true)});
    // A composition is text still being put together by an input method. It is shown at the caret,
    // but the field's own text stays unchanged until the finished character is typed.
    Frame({InputEvent::Composition("´", 1)});
    EXPECT_EQ(ui.Find(shown)->text->text, "c´e") << "shown at the caret";
    EXPECT_EQ(Field().text, "ce") << "not typed yet";
    // The composition is emptied and the finished letter typed within one frame, so the accent
    // must not remain beside it.
    Frame({InputEvent::Composition("", 0), InputEvent::TextTyped("é")});
    EXPECT_EQ(Field().text, "cée");
    EXPECT_EQ(ui.Find(shown)->text->text, "cée");

    Frame({InputEvent::Composition("¨", 1)});
    // The tap lands outside the field, which is 300 by 40, and so takes the focus away while a
    // composition is open.
    Tap({500, 500}, {500, 500});
    EXPECT_FALSE(ui.FocusedInputField());
    EXPECT_EQ(ui.Find(shown)->text->text, "cée") << "a composition is given up with the focus";
}

// Three fields stand in a row, the last of them not interactable. Moving forward goes from the
// second past the locked one and round to the first; moving back from the first goes round and
// past the locked one to the second.
TEST_F(Ui_Typing, TabMovesTheFocusAndATapTakesIt)
{
    const UiElementId second = Panel(canvas, "second", {0, 100, 300, 40});
    ui.Find(second)->inputField = UiInputField{};
    const UiElementId locked = Panel(canvas, "locked", {0, 200, 300, 40});
    ui.Find(locked)->inputField = UiInputField{.interactable = false};
    Frame({InputEvent::Key(KeyCode::Tab, true)});
    EXPECT_EQ(ui.FocusedInputField(), second);
    Frame({InputEvent::Key(KeyCode::Tab, true)});
    EXPECT_EQ(ui.FocusedInputField(), field) << "round past the field that takes no input";
    Frame({InputEvent::Key(KeyCode::LeftShift, true), InputEvent::Key(KeyCode::Tab, true)});
    EXPECT_EQ(ui.FocusedInputField(), second) << "shift goes back";
    EXPECT_TRUE(Field().text.empty()) << "Tab types nothing";
    Tap({10, 10}, {10, 10});
    EXPECT_EQ(ui.FocusedInputField(), field);
}

TEST_F(Ui_Widgets, DropdownsOpenAListAndPickAnOption)
{
    const UiElementId dropdown = Panel(canvas, "quality", {100, 300, 200, 30});
    const UiElementId caption = ui.CreateElement(dropdown, "Label");
    ui.Find(caption)->text = UiText{};
    ui.Find(dropdown)->dropdown = UiDropdown{.options = {"Low", "Medium", "High"}, .captionText = caption};
    // Starts at a value that is no option's index, so a missing notification cannot be mistaken
    // for a pick of the first option.
    int picked = -1;
    ui.Find(dropdown)->dropdown->onValueChanged.AddListener([&](int v) { picked = v; });
    int covered = 0;
    Button("below", {100, 200, 200, 100}, covered);
    // The button was created later and would otherwise lie above the dropdown. Its rectangle, y
    // 200 to 300, is where the open list appears.
    ui.SetAsLastSibling(dropdown);

    Tap({150, 315}, {150, 315});
    // The open list is an ordinary child of the dropdown, found by this name; it must be there
    // after the first tap and gone again after the pick.
    ASSERT_TRUE(ui.FindChild(dropdown, "Dropdown List"));
    // Items are 30 units tall from the dropdown's bottom edge at y = 300: "High" spans 210 to 240.
    Tap({150, 225}, {150, 225});
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(ui.Find(caption)->text->text, "High");
    EXPECT_FALSE(ui.FindChild(dropdown, "Dropdown List"));
    EXPECT_EQ(covered, 0) << "the open list lies over the button";
}

// The content is 300 tall in a view of 100, so its offset can run from 0 to 200. Dragging upward
// raises the offset.
TEST_F(Ui_Widgets, ScrollViewsMoveTheirContentWithinBounds)
{
    const UiElementId view = Panel(canvas, "view", {100, 100, 200, 100});
    const UiElementId content = ui.CreateElement(
        view, "content", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, 300}});
    ui.Find(view)->scrollRect = UiScrollRect{.content = content};
    const UiElementId item = Panel(content, "item", {0, 0, 50, 50});
    ui.Find(item)->button = UiButton{};

    ui.PointerDown(0, {150, 150});
    ui.PointerMove(0, {150, 170});
    ui.PointerMove(0, {150, 250});
    ui.PointerUp(0, {150, 250});
    // The pointer went from 150 to 250, and all 100 units count, including the first 20 with which
    // the drag began.
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 100.0F);
    ui.PointerDown(0, {150, 150});
    ui.PointerMove(0, {150, 500});
    ui.PointerUp(0, {150, 500});
    // The drag asks for 100 + 350 = 450 and is held at 200, where the content's bottom meets the
    // view's.
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 200.0F) << "stops at the content's bottom";
    ui.PointerDown(0, {150, 150});
    ui.PointerMove(0, {150, -500});
    ui.PointerUp(0, {150, -500});
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 0.0F) << "stops at the content's top";

    // Content scrolled out of the view is clipped away from the pointer too.
    EXPECT_EQ(ui.HitTest({110, 50}), UiElementId{});
}

// The second argument of Add delays an event by that many frames, so the whole script is laid out
// first and then played one frame at a time. A notch is worth 25 units here.
TEST_F(Ui_Widgets, TheWheelScrollsTheViewUnderTheMouse)
{
    const UiElementId view = Panel(canvas, "view", {100, 100, 200, 100});
    const UiElementId content = ui.CreateElement(
        view, "content", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, 300}});
    ui.Find(view)->scrollRect = UiScrollRect{.content = content, .scrollSensitivity = 25};
    ScriptedInputService script;
    Input input;
    const auto frame = [&] {
        std::vector<InputEvent> polled;
        script.Poll(polled);
        input.BeginFrame(polled);
        ui.ProcessInput(input);
    };
    script.Add(InputEvent::MouseMove({150, 150}, {0, 0}));
    script.Add(InputEvent::MouseWheel({0, -2}), 1);
    script.Add(InputEvent::MouseMove({500, 500}, {0, 0}), 2);
    script.Add(InputEvent::MouseWheel({0, -2}), 2);
    // The move and the wheel share a frame, so the scroll has to use the mouse position that
    // arrived with it. Ten notches back would be 250 units, but only 50 are left to undo.
    script.Add(InputEvent::MouseMove({150, 150}, {0, 0}), 3);
    script.Add(InputEvent::MouseWheel({0, 10}), 3);
    frame();
    frame();
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 50.0F) << "two notches toward the player";
    frame();
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 50.0F) << "the mouse is outside the view";
    frame();
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 0.0F) << "back to the top, and no further";
}

TEST_F(Ui_Widgets, ADragLetGoWhileMovingGlidesOnAndSlowsDown)
{
    const UiElementId view = Panel(canvas, "view", {100, 100, 200, 100});
    // At 2000 units tall, the content can scroll by 1900, so the first glide ends by itself, far
    // from either edge.
    const UiElementId content = ui.CreateElement(
        view, "content", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, 2000}});
    ui.Find(view)->scrollRect = UiScrollRect{.content = content, .decelerationRate = 0.25F};
    const float step = 0.1F;
    ui.PointerDown(0, {150, 120});
    ui.PointerMove(0, {150, 140});
    // Updates come between the moves because the speed is measured over each time step. The first
    // step saw 20 units, the second 10, and the speed below reflects the second alone.
    ui.Update(step);
    ui.PointerMove(0, {150, 150});
    ui.Update(step);
    EXPECT_FLOAT_EQ(ui.Find(view)->scrollRect->velocity.y, 100.0F) << "ten units in the last tenth of a second";
    ui.PointerUp(0, {150, 150});
    const float released = ui.Find(content)->rect.anchoredPosition.y;
    EXPECT_FLOAT_EQ(released, 30.0F);
    ui.Update(step);
    // The speed after t seconds is v * rate^t, and the distance is its integral, v * (rate^t - 1)
    // / ln(rate). Here rate^0.1 is about 0.871, so the step covers about 9.3 units, less than the
    // 10 that a constant speed of 100 would give.
    const float firstStep = 100.0F * (std::pow(0.25F, step) - 1.0F) / std::log(0.25F);
    EXPECT_NEAR(ui.Find(content)->rect.anchoredPosition.y, released + firstStep, 1e-3F);
    EXPECT_NEAR(ui.Find(view)->scrollRect->velocity.y, 100.0F * std::pow(0.25F, step), 1e-3F);
    // Twenty seconds of glide, far more than it needs to come to rest.
    for (int i = 0; i < 200; ++i) {
        ui.Update(step);
    }
    const float rest = ui.Find(content)->rect.anchoredPosition.y;
    EXPECT_EQ(ui.Find(view)->scrollRect->velocity, Vector2(0.0F)) << "it comes to rest";
    // A whole glide is v / ln(1 / rate) = 72.1 units; the last 0.7 are spent below the speed that stops it.
    EXPECT_GT(rest, released + 71.0F);
    EXPECT_LT(rest, released + 72.2F);

    // A speed set by hand toward the top. The offset is about 102 and the first step takes off
    // about 93, so it is the second step that reaches the edge and must also clear the speed.
    ui.Find(view)->scrollRect->velocity = {0, -1000};
    ui.Update(step);
    ui.Update(step);
    EXPECT_NEAR(ui.Find(content)->rect.anchoredPosition.y, 0.0F, 1e-3F) << "a glide stops at the top edge";
    EXPECT_EQ(ui.Find(view)->scrollRect->velocity, Vector2(0.0F));
}

// Sends a tap through polling and Input instead of calling the pointer methods. The first two
// frames have no events and must do nothing.
TEST_F(Ui_Pointer, TouchesFromInputReachTheInterfaceEveryFrame)
{
    int clicks = 0;
    Button("button", {100, 100, 100, 40}, clicks);
    ScriptedInputService script;
    Input input;
    script.Tap({120, 110}, 2);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<InputEvent> polled;
        script.Poll(polled);
        input.BeginFrame(polled);
        ui.ProcessInput(input);
    }
    // A single click, although ProcessInput ran three times: the tap is handled once, in the frame
    // in which it arrives.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(script.IsFinished());
}

} // namespace
} // namespace facility
