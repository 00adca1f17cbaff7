/*
 * Tests which rooms of a three by three block stay switched on as the player's body moves between
 * them. The fixture builds the rooms on the map grid, gives each a trigger box with a RoomSHOpt
 * beside it, and hooks a physics module into a headless engine. Both tests put the body in the
 * centre room, step once and call waitforgeneration on the nine volumes by hand. After that they
 * move the body, let game time run and compare the set of active rooms with the expected one.
 */
#include "game/facility/RoomSHOpt.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

using Cell = std::pair<int, int>;

// Three by three rooms below the map root, each with its entry volume, and the player's body.
struct CulledFacility {
    // Declared first because physics and build take its scenes when they are constructed, and so
    // that it is destroyed after them.
    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    test::SceneBuilder build{headless.scenes()};
    std::vector<std::pair<Cell, RoomSHOpt*>> volumes;
    GameObject* player = nullptr;

    CulledFacility()
    {
        headless.engine().AddHooks(physics);
        build.Object("Hub").Add<RoomTemplates>();
        build.Object("Map").Child("Generator").Add<MapGenerator>();
        // Goes back from the generator to "Map", so that the rooms become children of the map root
        // and not of the generator.
        build.Up();
        for (int x = 1; x <= 3; ++x) {
            for (int z = 1; z <= 3; ++z) {
                build.Child("Room " + std::to_string(x) + std::to_string(z))
                    .At({static_cast<float>(x) * CellSize, 0.0F, static_cast<float>(z) * CellSize});
                build.Add<Rooms>();
                build.Child("Volume");
                auto& box = build.Add<BoxCollider>();
                box.SetIsTrigger(true);
                box.SetCenter({0.0F, 3.0F, 0.0F});
                // With its centre at height 3 and a height of 6 the box reaches from 0 to 6, so a
                // body placed at height 1 by StandIn is inside it.
                box.SetSize({20.0F, 6.0F, 20.0F});
                volumes.emplace_back(Cell{x, z}, &build.Add<RoomSHOpt>());
                // Two levels up, from the volume past its room to the map root; with one, the next
                // room would hang below this one.
                build.Up().Up();
            }
        }
        build.Object("Body").Tag("Player");
        build.Add<CharacterController>();
        player = &build.current();
    }
    // The engine must let go of the module before the members are destroyed, since physics goes
    // before headless.
    ~CulledFacility() { headless.engine().RemoveHooks(physics); }
    CulledFacility(const CulledFacility&) = delete;
    CulledFacility& operator=(const CulledFacility&) = delete;

    void StandIn(Cell cell) const
    {
        player->transform().SetPosition(
            {static_cast<float>(cell.first) * CellSize, 1.0F, static_cast<float>(cell.second) * CellSize});
    }
    // Searches the nine entries and throws for a cell outside 1 to 3, so a mistyped cell ends the
    // test instead of yielding a null volume.
    [[nodiscard]] RoomSHOpt& VolumeOf(Cell cell) const
    {
        for (const auto& [at, volume] : volumes) {
            if (at == cell) {
                return *volume;
            }
        }
        throw std::out_of_range("no such room");
    }
    [[nodiscard]] std::set<Cell> ActiveRooms() const
    {
        std::set<Cell> active;
        for (const auto& [at, volume] : volumes) {
            // Reads the room's own switch, not that of the volume below it.
            if (volume->originalObject.Get()->activeSelf()) {
                active.insert(at);
            }
        }
        return active;
    }
};

// The player walks from the centre room to the edge, a corner and back; every refresh keeps exactly the
// player's room and its neighbours.
TEST(Culling_Rooms, OnlyThePlayersRoomAndItsNeighboursStayActive)
{
    CulledFacility level;
    level.StandIn({2, 2});
    level.headless.Step();
    for (const auto& [at, volume] : level.volumes) {
        volume->waitforgeneration();
    }
    // The neighbours are off at this point too; they come on only once time runs with the body
    // inside the centre volume.
    EXPECT_EQ(level.ActiveRooms(), (std::set<Cell>{{2, 2}}));
    // For the corner room, index 1 of nearRooms is the neighbour one cell further along x.
    EXPECT_EQ(level.VolumeOf({1, 1}).nearRooms.at(1).Get(), level.VolumeOf({2, 1}).originalObject.Get());

    struct Case {
        const char* name;
        Cell to;
        std::set<Cell> active;
    };
    // Diagonal rooms do not count as neighbours, which gives 5 active rooms in the centre, 4 on an
    // edge and 3 in a corner. Each move goes to an adjacent cell, whose room is already on from
    // the step before.
    const Case walk[] = {
        {"centre", {2, 2}, {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}}},
        {"edge", {1, 2}, {{1, 2}, {1, 1}, {1, 3}, {2, 2}}},
        {"corner", {1, 1}, {{1, 1}, {2, 1}, {1, 2}}},
        {"along the edge", {2, 1}, {{2, 1}, {1, 1}, {3, 1}, {2, 2}}},
        {"back to the centre", {2, 2}, {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}}},
    };
    for (const Case& step : walk) {
        SCOPED_TRACE(step.name);
        level.StandIn(step.to);
        level.headless.RunFor(1.5);
        EXPECT_EQ(level.ActiveRooms(), step.active);
        EXPECT_TRUE(level.VolumeOf(step.to).isHere);
        // The list keeps five entries even in the corner, where only three rooms are active.
        EXPECT_EQ(RoomTemplates::instance->nearCSOpt.size(), 5U);
    }
}

// A teleport switches on the room it lands in; that room's volume then brings its own neighbours.
TEST(Culling_Rooms, ATeleportActivatesTheArrivalRoom)
{
    CulledFacility level;
    level.StandIn({2, 2});
    level.headless.Step();
    for (const auto& [at, volume] : level.volumes) {
        volume->waitforgeneration();
    }
    level.headless.RunFor(1.5);
    ASSERT_EQ(level.ActiveRooms().size(), 5U);

    level.StandIn({3, 3});
    // Room 33 lies diagonally from the centre and is therefore off, and its volume with it, so the
    // body's arrival alone could not switch it on.
    level.VolumeOf({3, 3}).originalObject->SetActive(true);
    level.headless.RunFor(1.5);
    EXPECT_EQ(level.ActiveRooms(), (std::set<Cell>{{3, 3}, {2, 3}, {3, 2}}));
}

} // namespace
} // namespace facility
