/*
 * Checks what a copied object tree holds, where it is placed and which calls it receives. Tests
 * build a template or a scene object, instantiate it and compare the copy with its original. A
 * small component with an enum shows that copying works through the fields a component declares
 * when visited, even when a field is backed by a local variable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

class Scene_Instantiate : public ProbeTest {};

// Declares its mode by name through a local, as components with enum fields do.
class Switch final : public Behaviour {
    FACILITY_COMPONENT(Switch)

    enum class Mode { Off, Dim, Bright };
    Mode mode = Mode::Off;

    // Serves reading and writing in one pass: the mode goes out as a name, the visitor may replace
    // that name, and the result is turned back into a mode. The local dies when the visit ends, so
    // a visitor must not keep its address.
    void VisitFields(FieldVisitor& fields) override
    {
        // The order must match the enum, because a name's index is used as the mode's value in
        // both directions.
        static constexpr std::array<std::string_view, 3> names = {"Off", "Dim", "Bright"};
        std::string name(names[static_cast<std::size_t>(mode)]);
        fields.Field("mode", name);
        const auto* found = std::find(names.begin(), names.end(), name);
        // An unknown name leaves the mode as it was. For a known one the index is the value:
        // "Bright" is found at 2, which is Mode::Bright.
        if (found != names.end()) {
            mode = static_cast<Mode>(found - names.begin());
        }
    }
};

const ComponentType& Switch::StaticType()
{
    // Built on the first call and kept afterwards, so each caller gets a reference to the same
    // description.
    static const ComponentType type = ComponentType::Define<Switch>("Switch");
    return type;
}

TEST_F(Scene_Instantiate, CopiesFieldsAndPointsInnerReferencesAtTheCopy)
{
    GameObject& outside = build.Object("Outside").current();
    GameObject& door = build.Template("Door").Tag("Door").Layer(5).current();
    Probe& probe = build.Add<Probe>();
    GameObject& hinge = build.Child("Hinge").At({1, 2, 3}).current();
    // Child goes below the current object, which is now the hinge, so the pin ends up at
    // "Hinge/Pin".
    build.Child("Pin").Inactive();
    probe.value = 42;
    probe.target = hinge.transform();
    // One handle of each sort: into the copied tree, outside it, and empty. Only the first should
    // change in the copy.
    probe.others = {Handle<GameObject>(door), Handle<GameObject>(outside), {}};

    GameObject& copy = scenes.Instantiate(door);
    const Probe& copied = *copy.GetComponent<Probe>();
    EXPECT_EQ(copy.name(), "Door(Clone)");
    EXPECT_EQ(copy.tag(), "Door");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(copied.value, 42);
    ASSERT_NE(copied.target.Get(), nullptr);
    EXPECT_EQ(copied.target.Get(), copy.transform().Find("Hinge")) << "inner references go to the copy";
    EXPECT_EQ(copied.target->localPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(copied.others.size(), 3U);
    EXPECT_EQ(copied.others[0].Get(), &copy);
    EXPECT_EQ(copied.others[1].Get(), &outside) << "outer references stay";
    EXPECT_FALSE(copied.others[2]);
    EXPECT_FALSE(copy.transform().Find("Hinge/Pin")->gameObject().activeSelf());
    EXPECT_EQ(probe.target.Get(), &hinge.transform()) << "the template is untouched";
}

TEST_F(Scene_Instantiate, AFieldDeclaredThroughALocalIsCopiedByValue)
{
    GameObject& lamp = build.Template("Lamp").current();
    // Bright differs from the default Off, so a copy whose field was missed would be noticed.
    build.Add<Switch>().mode = Switch::Mode::Bright;
    // A few copies, so a stale pointer into a visit that has ended would show at least once.
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(scenes.Instantiate(lamp).GetComponent<Switch>()->mode, Switch::Mode::Bright);
    }
}

TEST_F(Scene_Instantiate, PlacesTheCopyAsAsked)
{
    GameObject& lamp = build.Template("Lamp").At({1, 0, 0}).current();
    GameObject& shelf = build.Object("Shelf").At({10, 0, 0}).current();
    // The turn makes local and world poses differ, so mixing them up cannot pass by chance.
    shelf.transform().SetLocalRotation(Euler(0, 90, 0));
    struct Case {
        const char* name;
        GameObject& copy;
        Vector3 position;
        Transform* parent;
    };
    // Under the shelf, the lamp's own (1, 0, 0) is local: a quarter turn about y makes it (0, 0,
    // -1), and adding the shelf's (10, 0, 0) gives (10, 0, -1). A pose passed together with a
    // parent is in world space, so (3, 3, 3) stays as given.
    const Case cases[] = {
        {"own pose", scenes.Instantiate(lamp), {1, 0, 0}, nullptr},
        {"given pose", scenes.Instantiate(lamp, {0, 5, 0}, IdentityRotation()), {0, 5, 0}, nullptr},
        {"local pose under a parent", scenes.Instantiate(lamp, shelf.transform()), {10, 0, -1}, &shelf.transform()},
        {"world pose under a parent",
         scenes.Instantiate(lamp, {3, 3, 3}, IdentityRotation(), shelf.transform()),
         {3, 3, 3},
         &shelf.transform()},
    };
    for (const auto& c : cases) {
        const Vector3 at = c.copy.transform().position();
        // The rotation is computed in floats, so the positions are compared by distance with a
        // small tolerance.
        EXPECT_NEAR(glm::distance(at, c.position), 0.0F, 1e-4F) << c.name;
        EXPECT_EQ(c.copy.transform().parent(), c.parent) << c.name;
    }
}

// A copy placed inside its own original copies the tree as it stood before the copy joined it.
TEST_F(Scene_Instantiate, ACopyInsideItsOriginalCopiesTheTreeAsItWas)
{
    struct Case {
        const char* name;
        const char* under; // a path below the shelf, empty for the shelf itself
    };
    const Case cases[] = {{"under the original", ""}, {"under one of its children", "Cup"}};
    for (const Case& c : cases) {
        GameObject& shelf = build.Object("Shelf").current();
        build.Child("Cup").Child("Saucer");
        Transform* under = std::string_view(c.under).empty() ? &shelf.transform() : shelf.transform().Find(c.under);
        ASSERT_NE(under, nullptr) << c.name;

        GameObject& copy = scenes.Instantiate(shelf, *under);
        EXPECT_EQ(copy.transform().parent(), under) << c.name;
        // Had the copy joined first, it would find itself among the shelf's children and have two
        // here. In the "Cup" case the extra child would appear under the copied cup instead, which
        // the next count catches.
        ASSERT_EQ(copy.transform().childCount(), 1) << c.name;
        const Transform& cup = *copy.transform().GetChild(0);
        EXPECT_EQ(cup.name(), "Cup") << c.name;
        ASSERT_EQ(cup.childCount(), 1) << c.name;
        EXPECT_EQ(cup.GetChild(0)->name(), "Saucer") << c.name;
        EXPECT_EQ(cup.GetChild(0)->childCount(), 0) << c.name;
        // Destruction takes effect at the end of a frame, so the step clears this shelf before the
        // next case builds another of the same name.
        scenes.Destroy(shelf);
        engine.Step();
    }
}

TEST_F(Scene_Instantiate, TemplatesGetNoCallsAndCopiesOfSceneObjectsWork)
{
    // An inactive scene object can serve as an original much like a template: it stays silent
    // while the engine runs.
    GameObject& blood = build.Object("Blood").Inactive().current();
    build.Add<Probe>().value = 3;
    build.Template("Prefab").Add<Probe>();
    engine.RunFor(0.1);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{});

    GameObject& drop = scenes.Instantiate(blood);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{}) << "an inactive original gives a sleeping copy";
    // Waking happens inside SetActive, so the journal is complete without stepping the engine.
    drop.SetActive(true);
    EXPECT_EQ(drop.GetComponent<Probe>()->value, 3);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Blood(Clone).Awake", "Blood(Clone).OnEnable"}));
}

} // namespace
} // namespace facility::test
