/*
 * Tests how a spawner draws a room template, compares the doors of its clone with those around the
 * spot, and then keeps, turns or removes the clone. Walls are thin box colliders in a real physics
 * world, and a door is a gap between two of them. A test builds the surroundings and the templates
 * first, adds the spawner last and then lets 0.2 seconds pass. Where two templates compete, a
 * scripted source replaces the shared random one, so the order of the draws is known. The outcome
 * is read from the clones left at the top of the scene and from the captured log.
 */
#include "game/facility/RoomSpawner2.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// Left and Right are minus and plus x, Back and Forward minus and plus z, as Segment places them.
enum class Side { Left, Right, Forward, Back };

// A spot at the origin with walls 21 units away (seen by the surroundings' 22-unit probes only) and room
// templates whose walls stand 10 units out. A door side is a wall with a 1.2-unit gap in its middle.
struct Spot {
    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    // The order of these members matters: scenes refers into headless, and build is constructed
    // from scenes.
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};

    static constexpr float Surroundings = 21.0F;
    static constexpr float RoomWalls = 10.0F;

    Spot() { headless.engine().AddHooks(physics); }
    ~Spot() { headless.engine().RemoveHooks(physics); }
    Spot(const Spot&) = delete;
    Spot& operator=(const Spot&) = delete;

    // Walls or doors on the given sides, as children of the object built last.
    void Sides(const std::vector<Side>& walls, const std::vector<Side>& doors, float distance)
    {
        // A wall is one piece 10.8 long, reaching from -5.4 to 5.4 across its side.
        for (const Side side : walls) {
            Segment(side, distance, 0.0F, 10.8F);
        }
        for (const Side side : doors) {
            // The two halves cover -5.4 to -0.6 and 0.6 to 5.4, so a door side is as wide as a
            // wall and a probe through the middle meets nothing.
            Segment(side, distance, -3.0F, 4.8F);
            Segment(side, distance, 3.0F, 4.8F);
        }
    }

    void Room(const char* name, const std::vector<Side>& walls, const std::vector<Side>& doors)
    {
        // The template becomes the object built last, so the walls added next are its children and
        // are cloned with it.
        build.Template(name);
        Sides(walls, doors, RoomWalls);
    }

    // Adds the spawner to an object at the origin; nothing is drawn until the test runs the
    // engine, so a draw script can still be set after this call.
    RoomSpawner2& Spawner(std::vector<TemplateRef> rooms)
    {
        build.Object("Spot");
        auto& spawner = build.Add<RoomSpawner2>();
        spawner.Rooms = std::move(rooms);
        return spawner;
    }

    // Lists the clones without a parent in hierarchy order. The fixture's own objects lack the
    // "(Clone)" suffix, and the walls inside a clone have a parent, so neither is counted.
    [[nodiscard]] std::vector<std::string> RoomsStanding() const
    {
        std::vector<std::string> names;
        for (const GameObject* object : scenes.ObjectsInHierarchyOrder()) {
            if (object->transform().parent() == nullptr && object->name().find("(Clone)") != std::string::npos) {
                names.push_back(object->name());
            }
        }
        return names;
    }

private:
    void Segment(Side side, float distance, float lateral, float length)
    {
        // Left and right walls stand across the x axis and therefore run along z. For example,
        // Left at distance 10 with lateral 3 is centred at x = -10, z = 3.
        const bool alongZ = side == Side::Left || side == Side::Right;
        const float sign = side == Side::Left || side == Side::Back ? -1.0F : 1.0F;
        const Vector3 centre =
            alongZ ? Vector3(sign * distance, 0.5F, lateral) : Vector3(lateral, 0.5F, sign * distance);
        build.Child("Wall").At(centre);
        build.Add<BoxCollider>().SetSize(alongZ ? Vector3(0.2F, 2.0F, length) : Vector3(length, 2.0F, 0.2F));
        // Returns to the parent, so that the next segment becomes a sibling and its position is
        // not taken relative to this wall.
        build.Up();
    }
};

// Returns the matching lines in the order they were logged, so a test can compare whole sequences.
// With its colon and space, the head "SPAWN DATA: " does not also match the lines for new rooms.
std::vector<std::string> LinesStartingWith(CaptureLogSink& log, std::string_view head)
{
    std::vector<std::string> found;
    for (const LogLine& line : log.Lines()) {
        if (line.text.starts_with(head)) {
            found.push_back(line.text);
        }
    }
    return found;
}

TEST(Layout_RoomFitter, AroundDoorsLeftAndBackARoomWithTooFewDoorsMakesWayForOneWithBoth)
{
    ScopedLogCapture log;
    Spot spot;
    spot.build.Object("Surroundings");
    spot.Sides({Side::Right, Side::Forward}, {Side::Left, Side::Back}, Spot::Surroundings);
    spot.Room("oneDoor", {Side::Right, Side::Forward, Side::Back}, {Side::Left});
    // This room has a third door that meets the wall in front, and it still passes: the doors
    // around must be met, but a surplus door does not matter.
    spot.Room("fits", {Side::Right}, {Side::Left, Side::Back, Side::Forward});
    spot.Spawner({{"oneDoor"}, {"fits"}});
    // Index 0 draws "oneDoor" and index 1 draws "fits".
    ScriptedDrawSource draws{0, 1};
    const ScopedDrawSource scripted(Random::Shared(), draws);

    spot.headless.RunFor(0.2);

    EXPECT_EQ(spot.RoomsStanding(), std::vector<std::string>{"fits(Clone)"});
    const std::vector<std::string> expectedData(2, "SPAWN DATA:  Back = 2 Forward = 1 Left = 2 Right = 1");
    EXPECT_EQ(LinesStartingWith(log.sink(), "SPAWN DATA: "), expectedData)
        << "the removed room is no longer seen by the second look around";
    EXPECT_EQ(LinesStartingWith(log.sink(), "SPAWN DATA FOR NEW ROOM:"),
              (std::vector<std::string>{"SPAWN DATA FOR NEW ROOM:  Back = 1 Forward = 1 Left = 2 Right = 1",
                                        "SPAWN DATA FOR NEW ROOM:  Back = 2 Forward = 2 Left = 2 Right = 1"}));
    // Two counts written side by side, not one number: 21 is two doors around against one in the
    // room, 23 is two against three.
    EXPECT_EQ(LinesStartingWith(log.sink(), "DoorAmount: "),
              (std::vector<std::string>{"DoorAmount: 21", "DoorAmount: 23"}));
    EXPECT_EQ(LinesStartingWith(log.sink(), "STARTING SPAWN TEST."),
              (std::vector<std::string>{"STARTING SPAWN TEST.Spawning ROOM ARRAY: 0",
                                        "STARTING SPAWN TEST.Spawning ROOM ARRAY: 1"}));
    EXPECT_TRUE(log.sink().Contains("Pass for: fits(Clone)"));
    // The first room is removed for its door count alone, without any attempt to turn it.
    EXPECT_TRUE(LinesStartingWith(log.sink(), "Rotate for: ").empty());
}

TEST(Layout_RoomFitter, WithNoDoorsAroundTheFirstDrawnRoomStays)
{
    ScopedLogCapture log;
    Spot spot;
    spot.Room("oneDoor", {Side::Right, Side::Forward, Side::Back}, {Side::Left});
    spot.Room("fits", {Side::Right}, {Side::Left, Side::Back, Side::Forward});
    spot.Spawner({{"oneDoor"}, {"fits"}});
    // One scripted draw is enough, because no doors around means that no room can have too few.
    ScriptedDrawSource draws{0};
    const ScopedDrawSource scripted(Random::Shared(), draws);

    spot.headless.RunFor(0.2);

    EXPECT_EQ(spot.RoomsStanding(), std::vector<std::string>{"oneDoor(Clone)"});
    // There is no object for the surroundings here, so the four probes find neither wall nor door.
    EXPECT_TRUE(log.sink().Contains("SPAWN DATA:  Back = 0 Forward = 0 Left = 0 Right = 0"));
    EXPECT_TRUE(log.sink().Contains("DoorAmount: 01"));
    EXPECT_TRUE(log.sink().Contains("Pass for: oneDoor(Clone)"));
}

TEST(Layout_RoomFitter, ARoomWithItsDoorOnTheWrongSideIsTurnedAQuarterAtATime)
{
    ScopedLogCapture log;
    Spot spot;
    spot.build.Object("Surroundings");
    spot.Sides({}, {Side::Left}, Spot::Surroundings);
    spot.Room("forwardDoor", {Side::Right, Side::Left, Side::Back}, {Side::Forward});
    // With a single template there is only one possible index, so the draw needs no script.
    spot.Spawner({{"forwardDoor"}});

    spot.headless.RunFor(0.2);

    // Stops the test if the clone is absent, because the next line dereferences what Find returns.
    ASSERT_EQ(spot.RoomsStanding(), std::vector<std::string>{"forwardDoor(Clone)"});
    const GameObject& room = *spot.scenes.Find("forwardDoor(Clone)");
    // A quaternion and its negative describe the same turn, so the dot product is compared by its
    // absolute value; 1 means equal. A yaw of 270 degrees brings a forward door round to the left.
    EXPECT_NEAR(std::abs(glm::dot(room.transform().rotation(), Euler(0.0F, 270.0F, 0.0F))), 1.0F, 1e-5F)
        << "forward, right, back, then left: three turns";
    // One line for the room although it is turned three times.
    EXPECT_EQ(LinesStartingWith(log.sink(), "Rotate for: "),
              std::vector<std::string>{"Rotate for: forwardDoor(Clone)"});
    EXPECT_TRUE(log.sink().Contains("Pass for: forwardDoor(Clone)"));
}

TEST(Layout_RoomFitter, ARoomNoTurnFitsIsRejectedAndTheDrawsEndAtTheirBound)
{
    ScopedLogCapture log;
    Spot spot;
    spot.build.Object("Surroundings");
    spot.Sides({}, {Side::Left, Side::Right}, Spot::Surroundings);
    // The door counts agree, two and two, so the count does not reject the room. Its doors are on
    // adjacent sides while those around are opposite, and no quarter turn changes that.
    spot.Room("corner", {Side::Right, Side::Back}, {Side::Forward, Side::Left});
    spot.Spawner({{"corner"}});

    spot.headless.RunFor(0.2);

    EXPECT_TRUE(spot.RoomsStanding().empty());
    // One line per draw: every clone is tried, turned and removed before the next, until the bound
    // of 100 ends the loop with a warning.
    EXPECT_EQ(LinesStartingWith(log.sink(), "Rotate for: ").size(), 100U);
    EXPECT_TRUE(LinesStartingWith(log.sink(), "Pass for: ").empty());
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "RoomSpawner2: no room fits at Spot after 100 draws"));
}

} // namespace
} // namespace facility
