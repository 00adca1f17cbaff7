/*
 * Runs interface components inside a small world and checks that scene data, game code and the
 * interface agree. The fixture registers the component types, reads a menu from JSON text and
 * steps the world until that scene stands. A test then taps screen points or changes components,
 * steps again, and compares the components with the elements that UiSystem holds and the quads in
 * the overlay. Changes take effect over frames, so the number of steps between an action and its
 * check is part of what is tested. Screen points start at the bottom left, with y growing upward.
 */
#include "engine/services/ui/UiComponents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// Counts the calls of its method "Open", which data binds to a button.
class DoorProbe final : public Behaviour {
    FACILITY_COMPONENT(DoorProbe)

    int opened = 0;
    void Open() { ++opened; }
};

// The type is described once, on the first call, and the same object is returned afterwards. The
// names given here are the ones scene data uses: "DoorProbe" as a component type, and
// "DoorProbe.Open" in a button's onClickMethods. Renaming either breaks the binding in menuScene.
const ComponentType& DoorProbe::StaticType()
{
    static const ComponentType type = ComponentType::Define<DoorProbe>("DoorProbe").Method("Open", &DoorProbe::Open);
    return type;
}

// A canvas as large as the 800 by 600 screen; a panel holds a button in the middle, a toggle below it and a
// switched-off toggle further down.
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
             "children": [{"name": "Check", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]},
            {"name": "Fog", "position": [0, -200, 0], "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
                {"type": "Image"},
                {"type": "Toggle", "fields": {"isOn": false, "graphic": "Canvas/Panel/Fog/Check"}}],
             "children": [{"name": "Check", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]}
        ]}
     ]}
]})";

// Gives each test its own registry and world with the menu already standing, so no test sees
// objects that another one changed.
class Ui_Components : public testing::Test {
protected:
    void SetUp() override
    {
        // Types go into the registry before any scene text is read, because the loader is given
        // this registry and the text refers to components by their registered names.
        ASSERT_TRUE(RegisterUiComponents(registry));
        ASSERT_TRUE(registry.Add<DoorProbe>());
        ContentLoader loader(world.scenes(), registry);
        const auto problems = loader.LoadSceneText("Menu", menuScene, "Menu.json");
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty list.
        ASSERT_TRUE(problems.empty()) << problems.front().Describe();
        world.scenes().LoadScene("Menu");
        world.Step(); // the scene is built at the end of this frame
        // The first frame ends by building the objects; this one is the first that they live
        // through, after which the tests expect elements and quads to exist.
        world.Step();
    }

    // A touch pressed and lifted over a screen point, and the frames for the click to land.
    void Tap(const Vector2& at)
    {
        world.script.Tap(at);
        world.Step();
        world.Step();
    }

    // Dereferences the result at once, so the path must name an object that exists at that moment.
    // The reference goes stale when the scene is replaced; tests that reload a scene look their
    // objects up again.
    [[nodiscard]] GameObject& Find(std::string_view path) { return *world.scenes().Find(path); }

    // Declared before the world, so it is destroyed after it and outlives the scenes built from
    // its types.
    ComponentRegistry registry;
    test::DisplayWorld world;
};

// The canvas has the size of the screen, so one unit is one pixel. The 160 by 40 button sits at
// the centre and covers x 320 to 480 and y 280 to 320, which is why a tap at (400, 300) hits it
// and one at (100, 100) does not.
TEST_F(Ui_Components, AClickCallsTheMethodBoundInDataThenTheListenersAddedInCode)
{
    auto& door = *Find("Door").GetComponent<DoorProbe>();
    auto& button = *Find("Canvas/Panel/Open").GetComponent<ui::Button>();
    std::vector<int> seen;
    // Records the door's count at the moment the listener runs. A 1 shows that the data binding
    // had already run; with the opposite order it would record 0.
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

// Hiding is tested on a parent whose descendants keep their own active flags, so the label and the
// button can only vanish through the hierarchy.
TEST_F(Ui_Components, AHiddenParentHidesItsWidgetsAndTheirClicks)
{
    auto& door = *Find("Door").GetComponent<DoorProbe>();
    auto& label = *Find("Canvas/Panel/Open/Label").GetComponent<ui::RectTransform>();
    GameObject& panel = Find("Canvas/Panel");
    // Makes sure something is drawn beforehand; otherwise the empty overlay checked further down
    // would prove nothing.
    EXPECT_FALSE(world.scene().Overlay().empty());

    panel.SetActive(false);
    world.Step();
    EXPECT_FALSE(world.render->ui().IsActiveInHierarchy(label.Element()));
    EXPECT_TRUE(world.scene().Overlay().empty()) << "nothing of the panel is drawn";
    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 0);

    panel.SetActive(true);
    // No extra step comes between showing the panel and tapping: the frames inside Tap must be
    // enough to bring the button back. The count ends at 1, not 2, so the tap made while hidden is
    // not delivered late.
    Tap({400.0F, 300.0F});
    EXPECT_EQ(door.opened, 1);
}

// The toggle lies 100 units below the centre, so it is tapped at y = 300 - 100 = 200. It starts
// switched on without the data saying so, which the first assertion confirms before the tap turns
// it off.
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
    // The toggle's value and its listeners are checked right after the tap, while the check mark
    // object's own active flag is read one frame later.
    world.Step();
    EXPECT_FALSE(check.activeSelf()) << "the interface hid the check mark, so its object is hidden";

    toggle.SetIsOnWithoutNotify(true);
    world.Step();
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(heard, std::vector<bool>{false}) << "a silent set tells no one";
}

// Compares a toggle that starts off in data with one switched off while its panel is inactive. The
// silent set raises no event, so the check mark has to follow from the toggle's state and not from
// a notification.
TEST_F(Ui_Components, TheCheckMarkFollowsTheToggleAlsoWhenSetWhileHidden)
{
    world.Step();
    GameObject& fogCheck = Find("Canvas/Panel/Fog").transform().Find("Check")->gameObject();
    EXPECT_FALSE(fogCheck.activeSelf()) << "off in data";
    EXPECT_TRUE(Find("Canvas/Panel/Lights/Check").activeSelf());

    GameObject& panel = Find("Canvas/Panel");
    auto& lights = *Find("Canvas/Panel/Lights").GetComponent<ui::Toggle>();
    // Taken while the panel is shown and used again after it was hidden; deactivating an object
    // keeps it alive, so the reference stays valid.
    GameObject& lightsCheck = Find("Canvas/Panel/Lights/Check");
    panel.SetActive(false);
    world.Step();
    lights.SetIsOnWithoutNotify(false);
    world.Step();
    panel.SetActive(true);
    world.Step();
    world.Step();
    EXPECT_FALSE(lightsCheck.activeSelf()) << "switched off while the panel was hidden";
}

// Game code writes widget fields and moves interface objects directly, without telling the interface; what the
// interface shows and hits follows after one frame.
TEST_F(Ui_Components, AStandingInterfaceFollowsWhatGameCodeChangesDirectly)
{
    using Fixture = std::remove_reference_t<decltype(*this)>;
    // One change made by game code and the check that follows it a frame later. Both functions
    // take the generated test class instead of Ui_Components, because code in a test body may
    // reach the fixture's protected members, such as Find and world, only through an object of
    // that derived class.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        std::function<void(Fixture&, UiSystem&)> check;
    };
    // Looks the object up by path on each call, since the scene is rebuilt for each case and some
    // cases move objects: the label is found under "Canvas/Label" after its move. The id can be
    // empty when the object has no element.
    const auto element = [](Fixture& f, std::string_view path) {
        return f.Find(path).GetComponent<ui::RectTransform>()->ExistingElement();
    };
    // The checks capture the element helper by reference, which works because they are run in the
    // loop below, within the same scope.
    const Case cases[] = {
        {"a text's words",
         [](Fixture& f) { f.Find("Canvas/Panel/Open/Label").GetComponent<ui::Text>()->text = "Close"; },
         [&](Fixture& f, UiSystem& ui) {
             EXPECT_EQ(ui.Find(element(f, "Canvas/Panel/Open/Label"))->text->text, "Close");
         }},
        {"an image's colour",
         [](Fixture& f) {
             f.Find("Canvas/Panel/Open").GetComponent<ui::Image>()->color = Color{1.0F, 0.0F, 0.0F, 1.0F};
         },
         [&](Fixture& f, UiSystem& /*ui*/) {
             // The width tells the button's quad from the others: it is 160 pixels wide, while the
             // toggles are 40.
             const auto& overlay = f.world.scene().Overlay();
             EXPECT_TRUE(std::any_of(overlay.begin(), overlay.end(), [](const OverlayQuad& quad) {
                 return quad.color == Color{1.0F, 0.0F, 0.0F, 1.0F} && quad.rect.width == 160.0F;
             })) << "the button is drawn red";
         }},
        {"a switched-off text",
         [](Fixture& f) { f.Find("Canvas/Panel/Open/Label").GetComponent<ui::Text>()->SetEnabled(false); },
         [&](Fixture& f, UiSystem& ui) {
             EXPECT_FALSE(ui.Find(element(f, "Canvas/Panel/Open/Label"))->text->enabled);
         }},
        {"a rectangle's size and position",
         [](Fixture& f) {
             auto& open = *f.Find("Canvas/Panel/Open").GetComponent<ui::RectTransform>();
             open.sizeDelta = {200.0F, 50.0F};
             open.SetAnchoredPosition({100.0F, 0.0F});
         },
         [&](Fixture& f, UiSystem& ui) {
             // The centre moves from x = 400 to 500, and half of the new width is 100, so the left
             // edge is expected at 500 - 100 = 400.
             const Rect shown = ui.ScreenRect(element(f, "Canvas/Panel/Open"));
             EXPECT_FLOAT_EQ(shown.width, 200.0F);
             EXPECT_FLOAT_EQ(shown.x, 400.0F);
         }},
        {"a later sibling moved first",
         [](Fixture& f) {
             f.Find("Canvas/Panel/Lights").GetComponent<ui::RectTransform>()->SetAnchoredPosition({0.0F, 0.0F});
             // This step lets the interface take over the new position, so that the hit test below
             // sees the toggle over the button before the order is changed.
             f.world.Step();
             // A fatal assertion in here leaves only this function, not the whole test; it also
             // needs the function to return void.
             ASSERT_EQ(f.world.render->ui().HitTest({400.0F, 300.0F}),
                       f.Find("Canvas/Panel/Lights").GetComponent<ui::RectTransform>()->ExistingElement())
                 << "the toggle over the button";
             f.Find("Canvas/Panel/Lights").transform().SetAsFirstSibling();
         },
         [&](Fixture& f, UiSystem& ui) {
             EXPECT_EQ(ui.HitTest({400.0F, 300.0F}), element(f, "Canvas/Panel/Open")) << "the button is on top again";
         }},
        {"an object put under another parent",
         [](Fixture& f) {
             f.Find("Canvas/Panel/Open/Label").transform().SetParent(&f.Find("Canvas").transform(), false);
         },
         [&](Fixture& f, UiSystem& ui) { EXPECT_EQ(ui.Parent(element(f, "Canvas/Label")), element(f, "Canvas")); }},
        {"an object brought from outside every canvas",
         [](Fixture& f) {
             GameObject& loose = f.world.scenes().CreateObject("Loose");
             // Adding the image alone also gives the object a RectTransform, which is read two
             // lines below without being added.
             loose.AddComponent<ui::Image>();
             f.world.Step();
             ASSERT_FALSE(loose.GetComponent<ui::RectTransform>()->ExistingElement()) << "no place off a canvas";
             loose.transform().SetParent(&f.Find("Canvas/Panel").transform(), false);
         },
         [&](Fixture& f, UiSystem& ui) {
             EXPECT_EQ(ui.Parent(element(f, "Canvas/Panel/Loose")), element(f, "Canvas/Panel"));
         }},
        {"a canvas inside another",
         [](Fixture& f) {
             GameObject& inner = f.world.scenes().CreateObject("Inner", &f.Find("Canvas/Panel").transform());
             inner.AddComponent<ui::Canvas>();
             GameObject& badge = f.world.scenes().CreateObject("Badge", &inner.transform());
             badge.AddComponent<ui::Image>();
         },
         [&](Fixture& f, UiSystem& ui) {
             // Asserted first so that the comparison below cannot pass by matching two empty ids.
             ASSERT_TRUE(element(f, "Canvas/Panel/Inner/Badge"));
             EXPECT_EQ(ui.Parent(element(f, "Canvas/Panel/Inner/Badge")), element(f, "Canvas/Panel/Inner"));
         }},
        {"a widget added to an object",
         [](Fixture& f) { f.Find("Canvas/Panel").AddComponent<ui::Text>().text = "Settings"; },
         [&](Fixture& f, UiSystem& ui) {
             const UiElement* panel = ui.Find(element(f, "Canvas/Panel"));
             // The text is an optional part of the element, so it must be present before it is
             // dereferenced.
             ASSERT_TRUE(panel->text.has_value());
             EXPECT_EQ(panel->text->text, "Settings");
         }},
        {"a new object on top",
         [](Fixture& f) {
             GameObject& cover = f.world.scenes().CreateObject("Cover", &f.Find("Canvas/Panel").transform());
             cover.AddComponent<ui::Image>();
             // Created last, the cover comes after its siblings and so lies on top, and at 800 by
             // 600 it covers the whole screen, the button's centre included.
             cover.GetComponent<ui::RectTransform>()->sizeDelta = {800.0F, 600.0F};
         },
         [&](Fixture& f, UiSystem& ui) {
             EXPECT_EQ(ui.HitTest({400.0F, 300.0F}), element(f, "Canvas/Panel/Cover"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is loaded afresh for each case, so that a moved, added or recoloured object
        // does not leak into the next one. The two steps are the same as in SetUp.
        world.scenes().LoadScene("Menu");
        world.Step();
        world.Step();
        c.change(*this);
        // Exactly one frame lies between the change and its check; another step here would hide a
        // change that arrives late.
        world.Step();
        c.check(*this, world.render->ui());
    }
}

// A scroll view in the top-right corner whose content lays out three rows, and a needle turned a quarter.
constexpr const char* listScene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [800, 600]}}],
     "children": [
        {"name": "View", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                 "sizeDelta": [200, 100]}},
            {"type": "Image"},
            {"type": "ScrollRect", "fields": {"content": "Canvas/View/Content", "inertia": false,
                                              "scrollSensitivity": 10}}],
         "children": [
            {"name": "Content", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                     "sizeDelta": [0, 0]}},
                {"type": "LayoutGroup", "fields": {"paddingTop": 5, "spacing": [0, 10], "childControlWidth": true,
                                                   "fitContent": true}}],
             "children": [
                {"name": "Row", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 40]}}]},
                {"name": "Row", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 40]}}]},
                {"name": "Row", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 40]}}]}]}]},
        {"name": "Needle", "rotation": [0, 0, 90], "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0.5],
                                                 "sizeDelta": [100, 10]}},
            {"type": "Image"}]}]}
]})";

// The view is 200 by 100 in the top-right corner, covering x 600 to 800 and y 500 to 600. Its
// content is 145 units tall, which leaves 45 units to scroll.
TEST_F(Ui_Components, LayoutGroupsScrollViewsAndTurnsComeFromData)
{
    ContentLoader loader(world.scenes(), registry);
    const auto problems = loader.LoadSceneText("List", listScene, "List.json");
    ASSERT_TRUE(problems.empty()) << problems.front().Describe();
    world.scenes().LoadScene("List");
    world.Step();
    world.Step();

    auto& content = *Find("Canvas/View/Content").GetComponent<ui::RectTransform>();
    const Rect list = content.ScreenRect();
    EXPECT_FLOAT_EQ(list.height, 5 + 3 * 40 + 2 * 10) << "the content holds its rows";
    EXPECT_FLOAT_EQ(list.width, 200);
    // The rows share one name, so a path cannot tell them apart; they are taken by their order
    // under the content.
    const std::vector<Transform*> rows = content.transform().children();
    ASSERT_EQ(rows.size(), 3U);
    const Rect third = rows[2]->gameObject().GetComponent<ui::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(third.y + third.height, 600 - 5 - 2 * 50) << "the third row under two rows and their gaps";
    // The third row's top is 5 + 2 * 50 = 105 below the content's top, where the content has its
    // pivot. The row's own pivot is in its middle, 20 further down, which gives -125.
    EXPECT_FLOAT_EQ(rows[2]->localPosition().y, -105 - 20) << "the object's position follows the layout";

    world.script.Add(InputEvent::MouseMove({700, 550}, {0, 0}));
    // The wheel turns one frame after the mouse has reached the view's middle. Three notches of 10
    // stay below the 45 units available, so the result is not cut off by the bounds.
    world.script.Add(InputEvent::MouseWheel({0, -3}), 1);
    world.Step();
    world.Step();
    world.Step();
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 30) << "three notches of 10 units";

    auto& needle = *Find("Canvas/Needle").GetComponent<ui::RectTransform>();
    // The needle's pivot is the middle of its left end, at the canvas's bottom-left corner. Turned
    // by 90 degrees, its 100 units run upward, so a point 5 below the tip, at (0, 95), is inside;
    // unturned, the needle would reach only to y = 5.
    const Vector2 tip = world.render->ui().ScreenPosition(needle.Element()) + Vector2(0, 100);
    EXPECT_EQ(world.render->ui().HitTest(tip - Vector2(0, 5)), needle.Element()) << "the needle points up";
}

TEST_F(Ui_Components, ASceneLoadedInPlaceOfTheMenuDropsTheMenusWidgetsBeforeItsFirstFrame)
{
    UiSystem& ui = world.render->ui();
    // The ids are kept as plain values, so they can still be asked about after the objects they
    // came from are gone.
    const UiElementId canvas = Find("Canvas").GetComponent<ui::RectTransform>()->Element();
    const UiElementId open = Find("Canvas/Panel/Open").GetComponent<ui::RectTransform>()->Element();
    ASSERT_EQ(ui.HitTest({400.0F, 300.0F}), open);
    ContentLoader loader(world.scenes(), registry);
    const auto problems = loader.LoadSceneText("List", listScene, "List.json");
    ASSERT_TRUE(problems.empty()) << problems.front().Describe();

    world.scenes().LoadScene("List");
    world.Step(); // the menu goes and the list is built at the end of this frame
    EXPECT_EQ(ui.Find(canvas), nullptr) << "the menu's canvas went with its scene";
    EXPECT_EQ(ui.Find(open), nullptr);
    EXPECT_EQ(ui.HitTest({400.0F, 300.0F}), UiElementId{}) << "a press on the first frame finds no menu button";

    world.Step();
    // Looks for a quad that strictly contains the point (400, 300), where the menu's button was.
    // Nothing in the list scene reaches it: the view begins at x = 600 and the needle stands at
    // the left edge.
    for (const OverlayQuad& quad : world.scene().Overlay()) {
        EXPECT_FALSE(quad.rect.x < 400.0F && quad.rect.x + quad.rect.width > 400.0F && quad.rect.y < 300.0F &&
                     quad.rect.y + quad.rect.height > 300.0F)
            << "the list's first frame draws nothing of the menu in the screen's middle";
    }
    // Shows that the list really stands, so the empty results above do not come from an empty
    // interface. The content and its rows have no image, so the hit falls to the view.
    const auto& view = *Find("Canvas/View").GetComponent<ui::RectTransform>();
    EXPECT_EQ(ui.HitTest({700.0F, 550.0F}), view.ExistingElement()) << "the list's own widgets are there";
}

} // namespace
} // namespace facility
