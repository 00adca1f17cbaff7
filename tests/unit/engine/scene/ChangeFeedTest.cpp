/*
 * Tests the feed that tells a reader which objects have changed since it last read. Each reader
 * comes from AddReader and has its own position, so one reading does not take entries away from
 * another. Read hands the changed objects over in order through a callback, leaving out those that
 * are gone or lie below one already given in that read. Changes made before a reader was added are
 * not shown to it.
 */
#include "engine/scene/ChangeFeed.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/FieldAccess.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

using Names = std::vector<std::string>;

class Scene_ChangeFeed : public ProbeTest {
protected:
    // Collects the names in the order given, since the tests compare order as well as content.
    Names Read(ChangeFeed::Reader reader)
    {
        Names names;
        scenes.changes().Read(reader, [&names](GameObject& object) { names.push_back(object.name()); });
        return names;
    }
};

// A room "R" with a probe on a child "C", a template "T", and a reader added after they were made.
TEST_F(Scene_ChangeFeed, NamesTheObjectOfEveryChangeThatAMirrorMustFollow)
{
    struct Case {
        const char* name;
        std::function<void(SceneManager&, GameObject& room, GameObject& child, GameObject& blueprint)> change;
        Names noted;
    };
    // Two changes to C with no read between them make one entry. The destroyed object is still
    // named because no frame is stepped before the read.
    const Case cases[] = {
        {"nothing", [](SceneManager&, GameObject&, GameObject&, GameObject&) {}, {}},
        {"a move",
         [](SceneManager&, GameObject& r, GameObject&, GameObject&) {
             r.transform().SetPosition({1, 0, 0});
         },
         {"R"}},
        {"moving twice is one entry",
         [](SceneManager&, GameObject&, GameObject& c, GameObject&) {
             c.transform().SetLocalPosition({1, 0, 0});
             c.transform().SetLocalScale({2, 2, 2});
         },
         {"C"}},
        {"a new parent",
         [](SceneManager&, GameObject&, GameObject& c, GameObject&) { c.transform().SetParent(nullptr); },
         {"C"}},
        {"hiding, which disables the child's probe: the room's entry stands for the child too",
         [](SceneManager&, GameObject& r, GameObject&, GameObject&) { r.SetActive(false); },
         {"R"}},
        {"disabling a behaviour",
         [](SceneManager&, GameObject&, GameObject& c, GameObject&) { c.GetComponent<Probe>()->SetEnabled(false); },
         {"C"}},
        {"a new component",
         [](SceneManager&, GameObject& r, GameObject&, GameObject&) { r.AddComponent<Probe>(); },
         {"R"}},
        {"a field set by name",
         [](SceneManager&, GameObject&, GameObject& c, GameObject&) {
             // A failed ASSERT in a lambda leaves only the lambda, so the row still goes on to the
             // read below.
             ASSERT_TRUE(WriteField(*c.GetComponent<Probe>(), "speed", 2.0F));
         },
         {"C"}},
        {"destruction", [](SceneManager& s, GameObject&, GameObject& c, GameObject&) { s.Destroy(c); }, {"C"}},
        {"a copy", [](SceneManager& s, GameObject&, GameObject&, GameObject& t) { s.Instantiate(t); }, {"T(Clone)"}},
        {"templates are never noted",
         [](SceneManager&, GameObject&, GameObject&, GameObject& t) {
             t.transform().SetPosition({0, 5, 0});
             t.AddComponent<Probe>();
             t.SetActive(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps the changes of one row out of the next; the fixture's
        // own scene is not used.
        HeadlessEngine local;
        SceneManager& s = local.scenes();
        SceneBuilder made{s};
        GameObject& room = made.Object("R").current();
        GameObject& child = made.Child("C").current();
        made.Add<Probe>();
        GameObject& blueprint = made.Template("T").current();
        // Added after the objects, so that creating them is not noted for this reader and the
        // first row can expect an empty list.
        const ChangeFeed::Reader reader = s.changes().AddReader();
        c.change(s, room, child, blueprint);
        Names noted;
        s.changes().Read(reader, [&noted](GameObject& object) { noted.push_back(object.name()); });
        EXPECT_EQ(noted, c.noted) << c.name;
    }
}

TEST_F(Scene_ChangeFeed, EachReaderSeesEachChangeOnceAndLaterChangesAgain)
{
    GameObject& box = build.Object("Box").current();
    GameObject& lamp = build.Object("Lamp").current();
    const ChangeFeed::Reader fast = scenes.changes().AddReader();
    const ChangeFeed::Reader slow = scenes.changes().AddReader();

    box.transform().SetPosition({1, 0, 0});
    EXPECT_EQ(Read(fast), (Names{"Box"}));
    EXPECT_EQ(Read(fast), Names{}) << "seen already";
    box.transform().SetPosition({2, 0, 0});
    lamp.transform().SetPosition({2, 0, 0});
    EXPECT_EQ(Read(fast), (Names{"Box", "Lamp"})) << "a change after a read is a new entry";
    // The fast reader's reads came between the two moves, so the second move became an entry of
    // its own instead of joining the first.
    EXPECT_EQ(Read(slow), (Names{"Box", "Box", "Lamp"})) << "the slow reader sees both moves of the box";
    EXPECT_EQ(Read(slow), Names{});

    scenes.changes().RemoveReader(slow);
    lamp.transform().SetPosition({3, 0, 0});
    EXPECT_EQ(Read(fast), (Names{"Lamp"})) << "a removed reader holds nothing back";
}

// A reader syncs the whole tree below each object it is given, so an object below one it was given earlier in
// the same read is left out; one noted before its parent is still given first.
TEST_F(Scene_ChangeFeed, ObjectsUnderAnEarlierEntryOfTheSameReadAreLeftOut)
{
    GameObject& room = build.Object("Room").current();
    GameObject& door = build.Child("Door").current();
    GameObject& handle = build.Child("Handle").current();
    const ChangeFeed::Reader reader = scenes.changes().AddReader();

    // Room is noted first, so its entry already covers Handle, whose own later move is dropped
    // from the read.
    room.transform().SetPosition({1, 0, 0});
    handle.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(Read(reader), (Names{"Room"}));

    // In the reverse order both are given, as Door has been handed over before Room is reached.
    door.transform().SetLocalPosition({1, 0, 0});
    room.transform().SetPosition({2, 0, 0});
    EXPECT_EQ(Read(reader), (Names{"Door", "Room"})) << "the door came before the room";

    scenes.Instantiate(room);
    EXPECT_EQ(Read(reader), (Names{"Room(Clone)"})) << "a copy is one entry, however many objects it holds";
}

TEST_F(Scene_ChangeFeed, ObjectsGoneBeforeTheReadAreSkipped)
{
    GameObject& box = build.Object("Box").current();
    GameObject& lamp = build.Object("Lamp").current();
    const ChangeFeed::Reader reader = scenes.changes().AddReader();
    box.transform().SetPosition({1, 0, 0});
    lamp.transform().SetPosition({1, 0, 0});
    scenes.Destroy(box);
    // The step carries out the destruction, so the entry of Box no longer leads to an object and
    // is passed over.
    engine.Step();
    EXPECT_EQ(Read(reader), (Names{"Lamp"}));
}

TEST_F(Scene_ChangeFeed, ChangesMadeWhileReadingAreSeenByTheNextRead)
{
    GameObject& box = build.Object("Box").current();
    GameObject& lamp = build.Object("Lamp").current();
    const ChangeFeed::Reader reader = scenes.changes().AddReader();
    box.transform().SetPosition({1, 0, 0});
    Names seen;
    // The callback moves Lamp while the read is under way. That entry is kept for the next read,
    // so a callback that changes objects does not prolong the read it runs in.
    scenes.changes().Read(reader, [&](GameObject& object) {
        seen.push_back(object.name());
        lamp.transform().SetPosition({1, 0, 0});
    });
    EXPECT_EQ(seen, (Names{"Box"}));
    EXPECT_EQ(Read(reader), (Names{"Lamp"}));
}

} // namespace
} // namespace facility::test
