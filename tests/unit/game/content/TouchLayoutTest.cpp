// The movable touch buttons: copies on the settings panel's layout page store where the player puts them, and the
// in-game buttons of the same name take that place when they start or when the player leaves the page.
#include <gtest/gtest.h>

#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Slider.hpp"
#include "game/content/GameInputButton.hpp"
#include "game/content/Settings.hpp"
#include "game/content/SettingsDraggableButton.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// The press position equals the current one, so each event on its own describes a pointer that has
// not travelled; the movement lies only in the difference between successive events.
PointerEventData At(Vector2 position)
{
    PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    return data;
}

// The layout page and the play screen, each a full-screen parent on its own canvas, with the buttons "A" and
// "B" laid out in both; the in-game "B" is hidden, as play buttons are while the pause menu is open.
struct Layout {
    test::DisplayWorld world;
    MemoryPreferences stored;
    Settings* settings = nullptr;
    ui::Slider* scale = nullptr;
    ui::Button* reset = nullptr;
    SettingsDraggableButton* copyA = nullptr;
    SettingsDraggableButton* copyB = nullptr;
    GameInputButton* playA = nullptr;
    GameInputButton* playB = nullptr;

    // The preferences service goes in before the first frame, because the copies read and write it
    // when they start. Both copies share one slider and one reset button, and these are wired
    // before that frame too. Objects are made page first, then play screen, then settings.
    Layout()
    {
        world.scenes().services().Provide<Preferences>(stored);
        test::SceneBuilder& build = world.build;
        build.Object("Page").Add<ui::Canvas>();
        scale = &build.Child("Scale").Add<ui::Slider>();
        // The range holds the scales the tests use, 0.75 to 1.5, so a value set on the slider is
        // not cut off at either end.
        scale->minValue = 0.5F;
        scale->maxValue = 2.0F;
        reset = &build.Up().Child("Reset").Add<ui::Button>();
        copyA = &Button<SettingsDraggableButton>(build.Up(), "A", {-200.0F, 100.0F}, 1.0F);
        copyB = &Button<SettingsDraggableButton>(build.Up(), "B", {150.0F, -80.0F}, 1.5F);
        for (SettingsDraggableButton* copy : {copyA, copyB}) {
            copy->scaleSlider = *scale;
            copy->resetButton = *reset;
        }
        build.Object("Play").Add<ui::Canvas>();
        playA = &Button<GameInputButton>(build, "A", {-200.0F, 100.0F}, 1.0F);
        playB = &Button<GameInputButton>(build.Up(), "B", {150.0F, -80.0F}, 1.5F);
        // The builder still stands on the in-game "B" here, so only that button is switched off,
        // while "A" stays active.
        build.Inactive();
        settings = &build.Object("Settings").Add<Settings>();
        world.Step();
        world.Step();
    }

    // The position and scale are local to the canvas object, and they are the scene layout that
    // the first start stores and that a reset brings back. The name given to the object is also
    // the button name, which pairs a copy with its in-game button and begins its preference keys.
    template <typename T>
    T& Button(test::SceneBuilder& build, const char* name, Vector2 position, float size)
    {
        T& button = build.Child(name).Add<T>();
        button.gameObject().template AddComponent<ui::RectTransform>().sizeDelta = {80.0F, 60.0F};
        button.buttonName = name;
        button.transform().SetLocalPosition({position.x, position.y, 0.0F});
        button.transform().SetLocalScale({size, size, 1.0F});
        return button;
    }

    // A drag of the copy by a screen offset.
    void Drag(SettingsDraggableButton& copy, Vector2 by)
    {
        // The grab point lies a little off the button's own screen position, so a copy that jumped
        // its centre to the pointer would end in the wrong place.
        const Vector2 start = copy.gameObject().GetComponent<ui::RectTransform>()->ScreenPosition() + Vector2{3.0F};
        copy.OnBeginDrag(At(start));
        // The pointer moves in two stages, half way and then the full way. A copy that added each
        // event's whole distance from the start would travel one and a half times the offset, so
        // 60 units instead of 40.
        copy.OnDrag(At(start + by * 0.5F));
        copy.OnDrag(At(start + by));
        copy.OnEndDrag(At(start + by));
    }

    // The fallback matches none of the values expected in these tests, so a key that was never
    // written fails the comparison.
    [[nodiscard]] float Stored(const char* key) { return stored.GetFloat(key, -999.0F); }
};

Vector2 Local(const Behaviour& button)
{
    const Vector3 position = button.transform().localPosition();
    return {position.x, position.y};
}

TEST(Content_TouchLayout, TheFirstStartStoresTheSceneLayoutAndUsesItUnchanged)
{
    Layout layout;
    // The store was empty before the start, so these values can only have come from the copies
    // writing their own places under the button name and a suffix.
    EXPECT_EQ(layout.Stored("A_x"), -200.0F);
    EXPECT_EQ(layout.Stored("A_y"), 100.0F);
    EXPECT_EQ(layout.Stored("B_scale_x"), 1.5F);
    EXPECT_EQ(layout.Stored("B_scale_y"), 1.5F);
    EXPECT_EQ(Local(*layout.copyB), (Vector2{150.0F, -80.0F}));
    EXPECT_EQ(Local(*layout.playA), (Vector2{-200.0F, 100.0F}));
}

TEST(Content_TouchLayout, AMovedCopyMovesTheInGameButtonOfItsNameWhenThePlayerLeavesThePage)
{
    Layout layout;
    // Drags are given in screen pixels but places are kept in canvas units. Multiplying the offset
    // by the canvas scale makes the result independent of the screen size: "B" goes from 150 to
    // 150 + 40 = 190 across and from -80 to -80 + 20 = -60 upwards.
    const float pixelsPerUnit = layout.copyB->gameObject().GetComponent<ui::RectTransform>()->canvasScale();
    layout.Drag(*layout.copyB, Vector2{40.0F, 20.0F} * pixelsPerUnit);
    const Vector2 moved = Local(*layout.copyB);
    EXPECT_NEAR(moved.x, 190.0F, 0.01F);
    EXPECT_NEAR(moved.y, -60.0F, 0.01F);
    EXPECT_FLOAT_EQ(layout.Stored("B_x"), moved.x);
    EXPECT_FLOAT_EQ(layout.Stored("B_y"), moved.y);
    EXPECT_EQ(Local(*layout.playB), (Vector2{150.0F, -80.0F})) << "nothing moves before the page is left";

    // Leaving the page is what carries the stored places over to the play screen. The in-game "B"
    // is inactive at this moment, so the placing must reach inactive objects as well.
    layout.settings->ReturnVoid();
    EXPECT_EQ(Local(*layout.playB), moved) << "a hidden in-game button is placed too";
    EXPECT_EQ(Local(*layout.playA), (Vector2{-200.0F, 100.0F}));
}

TEST(Content_TouchLayout, TheSliderAndResetActOnTheCopyDraggedLast)
{
    Layout layout;
    layout.Drag(*layout.copyA, {10.0F, 0.0F});
    EXPECT_FLOAT_EQ(layout.scale->value(), 1.0F) << "the slider shows the dragged copy's scale";
    layout.scale->SetValue(1.25F);
    layout.Drag(*layout.copyB, {-30.0F, 0.0F});
    EXPECT_FLOAT_EQ(layout.scale->value(), 1.5F);
    // Picking up "B" has to take the listeners of "A" off the shared controls. With both still
    // listening, the next slider change would scale both copies and a reset would move both back.
    EXPECT_EQ(layout.scale->onValueChanged.ListenerCount(), 1U);
    EXPECT_EQ(layout.reset->onClick.ListenerCount(), 1U);

    // "A" was set to 1.25 before "B" was dragged, so after this change the two copies must differ:
    // 0.75 for "B" and still 1.25 for "A".
    layout.scale->SetValue(0.75F);
    EXPECT_EQ(layout.copyB->transform().localScale(), (Vector3{0.75F, 0.75F, 1.0F})) << "both axes";
    EXPECT_EQ(layout.Stored("B_scale_x"), 0.75F);
    EXPECT_EQ(layout.Stored("B_scale_y"), 0.75F);
    EXPECT_EQ(layout.copyA->transform().localScale(), (Vector3{1.25F, 1.25F, 1.0F}));
    EXPECT_EQ(layout.Stored("A_scale_x"), 1.25F) << "the first copy keeps its stored scale";

    // By now "B" has been dragged sideways and shrunk to 0.75. The reset must restore place and
    // scale together and write both to the store, or the in-game button would later take the old
    // values.
    layout.reset->Press();
    EXPECT_EQ(Local(*layout.copyB), (Vector2{150.0F, -80.0F}));
    EXPECT_EQ(layout.copyB->transform().localScale(), (Vector3{1.5F, 1.5F, 1.0F}));
    EXPECT_EQ(layout.Stored("B_x"), 150.0F);
    EXPECT_EQ(layout.Stored("B_y"), -80.0F);
    EXPECT_EQ(layout.Stored("B_scale_x"), 1.5F) << "reset stores the scene layout";
    EXPECT_EQ(layout.Stored("A_scale_x"), 1.25F) << "and leaves the other copy alone";
}

} // namespace
} // namespace facility
