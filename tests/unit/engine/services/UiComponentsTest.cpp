#include "engine/services/ui/UiComponents.hpp"

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// Counts the calls of its method "Open", which data binds to a button.
class DoorProbe final : public Behaviour {
    FACILITY_COMPONENT(DoorProbe)

    int opened = 0;
    void Open() { ++opened; }
};

const ComponentType& DoorProbe::StaticType()
{
    static const ComponentType type = ComponentType::Define<DoorProbe>("DoorProbe").Method("Open", &DoorProbe::Open);
    return type;
}

// A canvas as large as the 800 by 600 screen; a panel holds a button in the middle and a toggle below it.
constexpr const char* menuScene = R"({"objects": [
    {"name": "Door", "components": [{"type": "DoorProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [800, 600]}}],
     "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                           "sizeDelta": [0, 0]}}],
         "children": [
            {"name": "Open", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [160, 40]}},
                {"type": "Image", "fields": {"color": [0.3, 0.3, 0.3, 1]}},
                {"type": "Button", "fields": {"onClickTargets": ["Door"], "onClickMethods": ["DoorProbe.Open"]}}],
             "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "Open", "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
            {"name": "Lights", "position": [0, -100, 0], "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
                {"type": "Image"},
                {"type": "Toggle", "fields": {"graphic": "Canvas/Panel/Lights/Check"}}],
             "children": [{"name": "Check", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]}
        ]}
     ]}
]})";

class Ui_Components : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterUiComponents(registry));
        ASSERT_TRUE(registry.Add<DoorProbe>());
        ContentLoader loader(world.scenes(), registry);
        const auto problems = loader.LoadSceneText("Menu", menuScene, "Menu.json");
        ASSERT_TRUE(problems.empty()) << problems.front().Describe();
        world.scenes().LoadScene("Menu");
        world.Step(); // the scene is built at the end of this frame
        world.Step();
    }

    // A touch pressed and lifted over a screen point, and the frames for the click to land.
    void Tap(const Vector2& at)
    {
        world.script.Tap(at);
        world.Step();
        world.Step();
    }

    [[nodiscard]] GameObject& Find(std::string_view path) { return *world.scenes().Find(path); }

    ComponentRegistry registry;
    test::DisplayWorld world;
};

TEST_F(Ui_Components, AClickCallsTheMethodBoundInDataThenTheListenersAddedInCode)
{
    auto& door = *Find("Door").GetComponent<DoorProbe>();
    auto& button = *Find("Canvas/Panel/Open").GetComponent<ui::Button>();
    std::vector<int> seen;
    button.onClick.AddListener([&] { seen.push_back(door.opened); });

    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 1);
    EXPECT_EQ(seen, std::vector<int>{1}) << "the data binding runs first";

    button.onClick.RemoveAllListeners();
    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 2) << "removing listeners leaves the data binding";
    Tap({100.0F, 100.0F});
    EXPECT_EQ(door.opened, 2) << "a tap outside the button";
}

TEST_F(Ui_Components, AHiddenParentHidesItsWidgetsAndTheirClicks)
{
    auto& door = *Find("Door").GetComponent<DoorProbe>();
    auto& label = *Find("Canvas/Panel/Open/Label").GetComponent<ui::RectTransform>();
    GameObject& panel = Find("Canvas/Panel");
    EXPECT_FALSE(world.scene().Overlay().empty());

    panel.SetActive(false);
    world.Step();
    EXPECT_FALSE(world.render->ui().IsActiveInHierarchy(label.Element()));
    EXPECT_TRUE(world.scene().Overlay().empty()) << "nothing of the panel is drawn";
    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 0);

    panel.SetActive(true);
    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 1);
}

TEST_F(Ui_Components, AToggleShowsItsCheckMarkObjectWhileOn)
{
    auto& toggle = *Find("Canvas/Panel/Lights").GetComponent<ui::Toggle>();
    GameObject& check = Find("Canvas/Panel/Lights/Check");
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    ASSERT_TRUE(toggle.isOn());

    Tap({400.0F, 200.0F});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, std::vector<bool>{false});
    world.Step();
    EXPECT_FALSE(check.activeSelf()) << "the interface hid the check mark, so its object is hidden";

    toggle.SetIsOnWithoutNotify(true);
    world.Step();
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(heard, std::vector<bool>{false}) << "a silent set tells no one";
}

} // namespace
} // namespace facility
