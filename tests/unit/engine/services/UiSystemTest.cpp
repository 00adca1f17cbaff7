#include "engine/services/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include "engine/services/input/Input.hpp"
#include "engine/services/input/ScriptedInputService.hpp"

namespace facility {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3F) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3F) << name;
    EXPECT_NEAR(actual.width, expected.width, 1e-3F) << name;
    EXPECT_NEAR(actual.height, expected.height, 1e-3F) << name;
}

// A canvas of 800 by 600 units on an 800 by 600 screen, so units are pixels unless a test changes it.
struct UiFixture : testing::Test {
    UiSystem ui;
    UiElementId canvas = ui.CreateCanvas("Canvas");

    UiElementId Panel(UiElementId parent, const char* name, Rect rect)
    {
        const UiElementId id = ui.CreateElement(parent, name,
                                                {.anchorMin = {0, 0},
                                                 .anchorMax = {0, 0},
                                                 .pivot = {0, 0},
                                                 .anchoredPosition = {rect.x, rect.y},
                                                 .sizeDelta = {rect.width, rect.height}});
        ui.Find(id)->image = UiImage{};
        return id;
    }

    UiElementId Button(const char* name, Rect rect, int& clicks)
    {
        const UiElementId id = Panel(canvas, name, rect);
        ui.Find(id)->button = UiButton{};
        ui.Find(id)->button->onClick.AddListener([&clicks] { ++clicks; });
        return id;
    }

    void Tap(const Vector2& down, const Vector2& up, int pointer = 0)
    {
        ui.PointerDown(pointer, down);
        ui.PointerMove(pointer, up);
        ui.PointerUp(pointer, up);
    }

    void SetUp() override { ui.SetScreenSize(800, 600); }
};

using Ui_Layout = UiFixture;
using Ui_Pointer = UiFixture;
using Ui_Widgets = UiFixture;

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
        ui.SetScreenSize(c.screenWidth, c.screenHeight);
        ui.Find(canvas)->canvas->matchWidthOrHeight = c.match;
        const UiElementId element = ui.CreateElement(canvas, c.name, c.rect);
        ExpectRect(ui.ScreenRect(element), c.expected, c.name);
        ui.Destroy(element);
    }
    ui.SetScreenSize(1600, 600);
    ui.Find(canvas)->canvas->matchWidthOrHeight = 0.5F;
    EXPECT_NEAR(ui.CanvasScale(canvas), std::sqrt(2.0F), 1e-4F) << "half-way between 2 and 1 in log space";
}

TEST_F(Ui_Layout, ChildrenFollowTheirParent)
{
    const UiElementId panel = Panel(canvas, "panel", {100, 100, 200, 100});
    const UiElementId child =
        ui.CreateElement(panel, "child", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {20, 10}});
    ExpectRect(ui.ScreenRect(child), {290, 195, 20, 10}, "centred on the parent's top-right corner");
    EXPECT_EQ(ui.ScreenPosition(child), Vector2(300, 200));
    EXPECT_EQ(ui.ScreenToCanvasPoint(canvas, {400, 300}), Vector2(400, 300));
}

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
    ui.Find(button)->button->interactable = true;
    ui.SetActive(button, false);
    Tap({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 1) << "hidden";
}

TEST_F(Ui_Pointer, TheTopmostElementTakesThePointer)
{
    int below = 0;
    int above = 0;
    const UiElementId first = Button("first", {100, 100, 100, 100}, below);
    const UiElementId second = Button("second", {150, 150, 100, 100}, above);
    (void)second;
    Tap({175, 175}, {175, 175});
    EXPECT_EQ(above, 1) << "the later sibling is on top";
    ui.SetAsLastSibling(first);
    Tap({175, 175}, {175, 175});
    EXPECT_EQ(below, 1);

    // A child without a graphic is not hit; a child image passes the press to the button above it.
    const UiElementId label = Panel(first, "label", {0, 0, 10, 10});
    Tap({105, 105}, {105, 105});
    EXPECT_EQ(below, 2);
    ui.Find(label)->image->raycastTarget = false;
    Tap({105, 105}, {105, 105});
    EXPECT_EQ(below, 3);
}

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
        EXPECT_EQ(e.pressPosition, Vector2(50, 50));
    };
    handlers.onDrag = [&](const PointerEventData& e) {
        seen.emplace_back("drag");
        total += e.delta;
    };
    handlers.onEndDrag = [&](const PointerEventData&) { seen.emplace_back("end drag"); };

    ui.PointerDown(3, {50, 50});
    ui.PointerMove(3, {55, 50});
    ui.PointerMove(3, {62, 50});
    ui.PointerMove(3, {70, 60});
    ui.PointerUp(3, {70, 60});
    const std::vector<std::string> expected{"down 3", "begin drag", "drag", "drag", "up", "click", "end drag"};
    EXPECT_EQ(seen, expected) << "moving 5 pixels is no drag; the same element may still be clicked";
    EXPECT_EQ(total, Vector2(15, 10));
}

TEST_F(Ui_Widgets, TogglesAndSlidersNotifyUnlessSetSilently)
{
    const UiElementId toggle = Panel(canvas, "toggle", {0, 0, 50, 50});
    const UiElementId check = Panel(toggle, "check", {0, 0, 10, 10});
    ui.Find(toggle)->toggle = UiToggle{.isOn = false, .graphic = check};
    std::vector<bool> toggled;
    ui.Find(toggle)->toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });
    ui.SetToggle(toggle, false, false);
    Tap({25, 25}, {25, 25});
    EXPECT_TRUE(ui.Find(toggle)->toggle->isOn);
    EXPECT_TRUE(ui.IsActiveInHierarchy(check));
    ui.SetToggle(toggle, false, false);
    EXPECT_FALSE(ui.IsActiveInHierarchy(check));
    EXPECT_EQ(toggled, std::vector<bool>{true});

    const UiElementId slider = Panel(canvas, "slider", {100, 100, 200, 20});
    const UiElementId fill =
        ui.CreateElement(slider, "fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {0, 0}});
    ui.Find(slider)->slider = UiSlider{.minValue = 0.5F, .maxValue = 4.0F, .value = 1.0F, .fillRect = fill};
    std::vector<float> values;
    ui.Find(slider)->slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    ui.PointerDown(0, {150, 110});
    EXPECT_FLOAT_EQ(ui.Find(slider)->slider->value, 0.5F + 0.25F * 3.5F);
    ui.PointerMove(0, {400, 110});
    ui.PointerUp(0, {400, 110});
    EXPECT_FLOAT_EQ(ui.Find(slider)->slider->value, 4.0F) << "dragged past the end";
    ExpectRect(ui.ScreenRect(fill), {100, 100, 200, 20}, "the fill reaches the value");
    ui.SetSliderValue(slider, 2.0F, false);
    EXPECT_EQ(values.size(), 2U);
    ui.Find(slider)->slider->wholeNumbers = true;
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
    const auto frame = [&] {
        std::vector<InputEvent> polled;
        script.Poll(polled);
        input.BeginFrame(polled);
        ui.ProcessInput(input);
    };
    script.Add(InputEvent::TextTyped("ignored"));
    script.Tap({10, 10}, 1, true);
    frame();
    EXPECT_TRUE(ui.Find(field)->inputField->text.empty()) << "typed before the field had focus";
    frame();
    EXPECT_EQ(ui.FocusedInputField(), field);

    script.Add(InputEvent::TextTyped("Zoë's s"));
    script.Press(KeyCode::Backspace);
    frame();
    EXPECT_EQ(ui.Find(field)->inputField->text, "Zoë's") << "six characters kept, then one removed";
    EXPECT_EQ(ui.Find(shown)->text->text, "Zoë's");
    frame();
    script.Press(KeyCode::Return);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"submit Zoë's", "end Zoë's"}));
    EXPECT_FALSE(ui.FocusedInputField());
}

TEST_F(Ui_Widgets, DropdownsOpenAListAndPickAnOption)
{
    const UiElementId dropdown = Panel(canvas, "quality", {100, 300, 200, 30});
    const UiElementId caption = ui.CreateElement(dropdown, "Label");
    ui.Find(caption)->text = UiText{};
    ui.Find(dropdown)->dropdown = UiDropdown{.options = {"Low", "Medium", "High"}, .captionText = caption};
    int picked = -1;
    ui.Find(dropdown)->dropdown->onValueChanged.AddListener([&](int v) { picked = v; });
    int covered = 0;
    Button("below", {100, 200, 200, 100}, covered);
    ui.SetAsLastSibling(dropdown);

    Tap({150, 315}, {150, 315});
    ASSERT_TRUE(ui.FindChild(dropdown, "Dropdown List"));
    // Items are 30 units tall from the dropdown's bottom edge at y = 300: "High" spans 210 to 240.
    Tap({150, 225}, {150, 225});
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(ui.Find(caption)->text->text, "High");
    EXPECT_FALSE(ui.FindChild(dropdown, "Dropdown List"));
    EXPECT_EQ(covered, 0) << "the open list lies over the button";
}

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
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 100.0F);
    ui.PointerDown(0, {150, 150});
    ui.PointerMove(0, {150, 500});
    ui.PointerUp(0, {150, 500});
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 200.0F) << "stops at the content's bottom";
    ui.PointerDown(0, {150, 150});
    ui.PointerMove(0, {150, -500});
    ui.PointerUp(0, {150, -500});
    EXPECT_FLOAT_EQ(ui.Find(content)->rect.anchoredPosition.y, 0.0F) << "stops at the content's top";

    // Content scrolled out of the view is clipped away from the pointer too.
    EXPECT_EQ(ui.HitTest({110, 50}), UiElementId{});
}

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
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(script.IsFinished());
}

} // namespace
} // namespace facility
