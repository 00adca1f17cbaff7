#pragma once

#include <memory>

#include "engine/backends/recast/RecastNavigation.hpp"

namespace facility::test {

// Small tiles, so that even these tiny worlds are cut into several.
inline NavBuildSettings SmallTiles()
{
    NavBuildSettings settings;
    settings.tileSize = 32;
    settings.workerThreads = 2;
    return settings;
}

// Two 10 x 10 rooms, their floors at y = 0, joined along x by a corridor 4 wide; room A is centred on the origin
// and room B on (20, 0, 0). With `gap`, the corridor has a hole of that length in its middle.
inline NavGeometry TwoRooms(float gap = 0.0F)
{
    NavGeometry geometry;
    geometry.AddBox({0, -0.5F, 0}, {10, 1, 10});
    geometry.AddBox({20, -0.5F, 0}, {10, 1, 10});
    const float piece = (10.0F - gap) * 0.5F;
    geometry.AddBox({5.0F + piece * 0.5F, -0.5F, 0}, {piece, 1, 4});
    geometry.AddBox({15.0F - piece * 0.5F, -0.5F, 0}, {piece, 1, 4});
    return geometry;
}

struct NavTestWorld {
    std::unique_ptr<NavigationWorld> nav = CreateRecastNavigationWorld();

    explicit NavTestWorld(const NavGeometry& geometry, const NavBuildSettings& settings = SmallTiles())
    {
        if (nav->StartBuild(geometry, settings)) {
            nav->WaitForBuild();
        }
    }

    // Runs the agents at 50 updates a second.
    void RunFor(float seconds)
    {
        for (float t = 0.0F; t < seconds; t += 0.02F) {
            nav->Update(0.02F);
        }
    }
};

} // namespace facility::test
