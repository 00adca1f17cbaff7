/*
 * Tests the searches for objects and components: by type, type name, tag, name and path.
 * SceneBuilder lays out small hierarchies, the tests search them, and Names turns the results into
 * object names so that the order can be compared too. That order is the hierarchy's: parents
 * before children, siblings in their order, roots kept across loads after the others, and
 * templates last where they are asked for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

class Scene_Search : public ProbeTest {
protected:
    // A component answers name() with the name of its object, so an object with two probes appears
    // twice.
    static std::vector<std::string> Names(const std::vector<Probe*>& probes)
    {
        std::vector<std::string> names;
        for (const Probe* probe : probes) {
            names.push_back(probe->name());
        }
        return names;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects)
    {
        std::vector<std::string> names;
        for (const GameObject* object : objects) {
            names.push_back(object->name());
        }
        return names;
    }
};

TEST_F(Scene_Search, RunInHierarchyOrderWithPersistentRootsLast)
{
    GameObject& kept = build.Object("Kept").Tag("Player").current();
    // The builder still stands on Kept, so the probe goes there.
    build.Add<Probe>();
    build.Object("Room").Add<Probe>();
    build.Child("Hidden").Inactive().Tag("Player").Add<Probe>();
    // Up leads from Hidden back to Room, which makes Lamp its second child.
    build.Up().Child("Lamp").Tag("Player").Add<Probe>();
    build.Object("Hall").Add<Probe>();
    build.Template("Prefab").Add<Probe>();
    // Kept was made first, so its place at the end of the results comes from this call and not
    // from its age.
    scenes.DontDestroyOnLoad(kept);
    // Moving Hall first among the roots changes the order.
    scenes.Find("Hall")->transform().SetAsFirstSibling();

    struct Case {
        const char* name;
        std::vector<Probe*> found;
        std::vector<std::string> expected;
    };
    // The searches run while this table is filled, so it has to come after the moves above. The
    // two flags of FindObjectsOfType add inactive objects and templates.
    const Case cases[] = {
        {"active only", scenes.FindObjectsOfType<Probe>(), {"Hall", "Room", "Lamp", "Kept"}},
        {"with inactive", scenes.FindObjectsOfType<Probe>(true), {"Hall", "Room", "Hidden", "Lamp", "Kept"}},
        {"with templates", scenes.FindObjectsOfType<Probe>(false, true), {"Hall", "Room", "Lamp", "Kept", "Prefab"}},
        {"components below an object, inactive included",
         scenes.Find("Room")->GetComponentsInChildren<Probe>(true),
         {"Room", "Hidden", "Lamp"}},
        {"components below an object, active only",
         scenes.Find("Room")->GetComponentsInChildren<Probe>(),
         {"Room", "Lamp"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(c.found), c.expected) << c.name;
    }
    EXPECT_EQ(scenes.FindObjectOfType<Probe>()->name(), "Hall");
    // Hidden has the tag too but is inactive, and a search by tag leaves it out.
    EXPECT_EQ(Names(scenes.FindGameObjectsWithTag("Player")), (std::vector<std::string>{"Lamp", "Kept"}));
    EXPECT_EQ(scenes.FindWithTag("Player")->name(), "Lamp");
    EXPECT_EQ(scenes.FindWithTag("NoSuchTag"), nullptr);
}

// Right after a change a search orders what it found without walking the whole scene; it must give the order
// that walk gives, whatever the change was.
TEST_F(Scene_Search, OrderRightAfterAChangeIsTheHierarchyOrder)
{
    // Enough other objects that a search right after a change does not walk the whole scene.
    for (int i = 0; i < 100; ++i) {
        build.Object("Filler" + std::to_string(i)).Child("Below");
    }
    build.Object("Map").Child("RoomA").Add<Probe>();
    build.Child("Door").Tag("Marked").Add<Probe>();
    // A second probe on Door, so one object gives two results that have to stay next to each
    // other.
    build.Add<Probe>();
    // Two steps up, from Door past RoomA to Map, make RoomB a sibling of RoomA.
    build.Up().Up().Child("RoomB").Child("Light").Tag("Marked").Add<Probe>();
    build.Object("Player").Tag("Marked").Add<Probe>();
    build.Object("Loose").Inactive().Tag("Marked").Add<Probe>();
    struct Found {
        std::vector<std::string> probes; // with inactive ones
        std::vector<std::string> marked; // active ones
    };
    // Works out the expected answer from a plain walk over the hierarchy. The two lists follow the
    // rules of the searches they check: probes include those on inactive objects, marked ones do
    // not.
    const auto byWalk = [this] {
        Found found;
        for (const GameObject* object : scenes.ObjectsInHierarchyOrder()) {
            for (const Probe* probe : object->GetComponents<Probe>()) {
                found.probes.push_back(probe->name());
            }
            if (object->activeInHierarchy() && object->CompareTag("Marked")) {
                found.marked.push_back(object->name());
            }
        }
        return found;
    };
    Transform& map = scenes.Find("Map")->transform();
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes build on each other and their order matters. RoomA goes under the Light that
    // sits in the moved RoomB, and the last case takes the tag from the Late made earlier.
    const Case cases[] = {
        {"a child moved first among its siblings", [&] { map.Find("RoomB")->SetAsFirstSibling(); }},
        {"a root moved first", [&] { scenes.Find("Player")->transform().SetAsFirstSibling(); }},
        {"a subtree moved under another object", [&] { map.Find("RoomA")->SetParent(map.Find("RoomB/Light")); }},
        {"an object kept across scene loads", [&] { scenes.DontDestroyOnLoad(*scenes.Find("Player")); }},
        {"a new object among the roots",
         [&] {
             build.Object("Late").Tag("Marked").Add<Probe>();
             // Moves the newest root to the second place, so that age and position disagree.
             build.current().transform().SetSiblingIndex(1);
         }},
        {"a root removed from among the others, then one added",
         [&] {
             scenes.Destroy(*scenes.Find("Filler3"));
             // Destroy only marks the object; the frame carries out the removal.
             engine.Step();
             build.Object("Latest").Tag("Marked").Add<Probe>();
         }},
        {"objects made and removed away from the ones found",
         [&] {
             scenes.Destroy(*scenes.Find("Filler5"));
             engine.Step();
             scenes.CreateObject("Plain", &map);
             build.Object("Last");
         }},
        {"tags changed",
         [&] {
             scenes.Find("Late")->SetTag("Untagged");
             scenes.Find("Filler7")->SetTag("Marked");
         }},
    };
    for (const auto& c : cases) {
        c.apply();
        // Both searches run before byWalk, so they are the first to meet the change and get no
        // help from a full walk.
        const std::vector<std::string> probes = Names(scenes.FindObjectsOfType<Probe>(true));
        const std::vector<std::string> marked = Names(scenes.FindGameObjectsWithTag("Marked"));
        const Found expected = byWalk();
        EXPECT_EQ(probes, expected.probes) << c.change;
        EXPECT_EQ(marked, expected.marked) << c.change;
    }
    // Late stands at index 1, before Filler7, and would still come first had it kept its tag.
    EXPECT_EQ(scenes.FindWithTag("Marked")->name(), "Filler7") << "the first of them";
}

// A search by type remembers which kinds of component answer it; kinds that appear after it, or come back after
// all of theirs were removed, are found as well.
TEST_F(Scene_Search, ByTypeFindsKindsThatAppearLater)
{
    build.Object("First").Add<Probe>();
    EXPECT_EQ(Names(scenes.FindObjectsOfType<Probe>()), (std::vector<std::string>{"First"}));

    // EarlyProbe derives from Probe, so a search for Probe has to return it too.
    build.Object("Second").Add<EarlyProbe>();
    EXPECT_EQ(Names(scenes.FindObjectsOfType<Probe>()), (std::vector<std::string>{"First", "Second"}))
        << "a kind of component the search had not seen";

    scenes.Destroy(*scenes.Find("Second"));
    engine.Step();
    // Asked while no EarlyProbe exists, so that an empty answer would be the one remembered when
    // Third appears.
    EXPECT_TRUE(scenes.FindObjectsOfType<EarlyProbe>().empty());
    build.Object("Third").Add<EarlyProbe>();
    const std::vector<EarlyProbe*> early = scenes.FindObjectsOfType<EarlyProbe>();
    ASSERT_EQ(early.size(), 1U) << "a kind that had none when it was asked for";
    EXPECT_EQ(early.front()->name(), "Third");
}

// Components of several kinds on one object come in the object's own order, whichever kind the scene saw first,
// also after one between them was removed and one was added.
TEST_F(Scene_Search, ComponentsOfOneObjectComeInTheObjectsOrder)
{
    // Makes Probe the first kind the scene sees, while the first component of Shelf is an
    // EarlyProbe. Results grouped by kind would give plain, last, early, earlyAgain and fail.
    build.Object("First").Add<Probe>();
    GameObject& shelf = build.Object("Shelf").current();
    Probe* early = &shelf.AddComponent<EarlyProbe>();
    Probe& removed = shelf.AddComponent<Probe>();
    Probe* plain = &shelf.AddComponent<Probe>();
    Probe* earlyAgain = &shelf.AddComponent<EarlyProbe>();
    scenes.Destroy(removed);
    // Carries out the removal, so last is added to a list that has already closed the gap between
    // early and plain.
    engine.Step();
    Probe* last = &shelf.AddComponent<Probe>();

    const std::vector<Probe*> found = scenes.FindObjectsOfType<Probe>();
    ASSERT_EQ(found.size(), 5U);
    EXPECT_EQ(found.front()->name(), "First");
    // Compares pointers, since all four would give the same name.
    EXPECT_EQ((std::vector<Probe*>(found.begin() + 1, found.end())),
              (std::vector<Probe*>{early, plain, earlyAgain, last}));
    EXPECT_EQ(shelf.GetComponents<Probe>(), (std::vector<Probe*>{early, plain, earlyAgain, last}));
}

TEST_F(Scene_Search, FindByNameOrPath)
{
    build.Object("Map").Child("Objects").Child("Door").Up().Child("Vent").Inactive();
    build.Object("Door");
    struct Case {
        const char* query;
        const char* expectedParent; // null: not found; "" : a root
    };
    // Two objects are called Door, and the one below Map comes first in hierarchy order. A path
    // has to start at a root, with or without a leading slash, so Objects/Door finds nothing. The
    // inactive Vent is found neither by name nor by path.
    const Case cases[] = {
        {"Door", "Objects"},           {"Map/Objects/Door", "Objects"}, {"/Map/Objects", "Map"}, {"Vent", nullptr},
        {"Map/Objects/Vent", nullptr}, {"Objects/Door", nullptr},       {"Nothing", nullptr},
    };
    for (const auto& c : cases) {
        const GameObject* found = scenes.Find(c.query);
        if (c.expectedParent == nullptr) {
            EXPECT_EQ(found, nullptr) << c.query;
        } else {
            ASSERT_NE(found, nullptr) << c.query;
            EXPECT_EQ(found->transform().parent()->name(), c.expectedParent) << c.query;
        }
    }
    const Transform& map = scenes.Find("Map")->transform();
    EXPECT_NE(map.Find("Objects/Vent"), nullptr) << "Transform.Find includes inactive children";
    EXPECT_EQ(map.Find("Vent"), nullptr) << "and looks at direct children only";
}

TEST_F(Scene_Search, ComponentInChildrenAndInParent)
{
    GameObject& root = build.Object("Root").current();
    build.Child("A").Inactive().Add<Probe>();
    build.Up().Child("B").Child("B1").Add<EarlyProbe>();
    // The builder stands on B1 after adding its probe.
    GameObject& leaf = build.current();
    // The first probe in order sits on the inactive A and is passed over unless inactive objects
    // are asked for.
    EXPECT_EQ(root.GetComponentInChildren<Probe>()->name(), "B1");
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true)->name(), "A");
    // The search upwards starts at the object itself, so the leaf finds its own components before
    // those of B.
    EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &leaf.transform());
    EXPECT_EQ(leaf.GetComponentInParent<EarlyProbe>()->name(), "B1");
    // Root has no probe of its own, and those below it do not count for a search upwards.
    EXPECT_EQ(root.GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(leaf.GetComponents<Behaviour>().size(), 1U) << "queries by base type";
}

TEST_F(Scene_Search, ByTheTypeNameThatDataGives)
{
    build.Object("Room").Add<Probe>();
    build.Child("Hidden").Inactive().Add<EarlyProbe>();
    build.Object("Hall").Add<EarlyProbe>();
    build.Template("Prefab").Add<EarlyProbe>();
    struct Case {
        const char* typeName;
        bool includeInactive;
        const char* expected; // null: none found
    };
    // With inactive objects included, Hidden wins over Hall because it sits below Room, which is
    // the earlier root. The name must match the registered one in case as well, so "probe" finds
    // nothing.
    const Case cases[] = {
        {"EarlyProbe", false, "Hall"}, {"EarlyProbe", true, "Hidden"}, {"Probe", false, "Room"},
        {"probe", true, nullptr},      {"Behaviour", true, nullptr},
    };
    for (const auto& c : cases) {
        const Component* found = scenes.FindComponentByTypeName(c.typeName, c.includeInactive);
        const std::string label = std::string(c.typeName) + (c.includeInactive ? " with inactive" : "");
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << label << ": the name is the registered one, never a base class";
        } else {
            ASSERT_NE(found, nullptr) << label;
            EXPECT_EQ(found->name(), c.expected) << label;
        }
    }
}

} // namespace
} // namespace facility::test
