#pragma once

#include <DetourTileCache.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/nav/NavGeometry.hpp"
#include "engine/services/nav/NavTypes.hpp"

namespace facility {

// One tile layer in the tile cache's format, and the navigation mesh tile the tile cache would build from it
// (none where the layer has no polygons), both allocated by Detour and freed with dtFree unless handed over.
struct RecastTileLayer {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
    std::unique_ptr<unsigned char, Free> navData;
    int navSize = 0;
};

struct RecastTile {
    int x = 0;
    int z = 0;
    std::vector<RecastTileLayer> layers;
    Status status;
};

// Cuts the level's geometry into tiles and rasterises one tile at a time into tile-cache layers, and builds each
// layer's navigation mesh tile as the tile cache would, so that the main thread only adds what the workers made.
// Prepare runs on the main thread and refuses a level whose tiles would not fit Detour's polygon references;
// Build is safe to call from several worker threads at once.
class RecastTileBuilder {
public:
    RecastTileBuilder(const NavGeometry& geometry, const NavBuildSettings& settings);

    Status Prepare();
    [[nodiscard]] RecastTile Build(int tileIndex) const;

    [[nodiscard]] int TilesX() const { return tilesX; }
    [[nodiscard]] int TilesZ() const { return tilesZ; }
    [[nodiscard]] int TileCount() const { return tilesX * tilesZ; }
    [[nodiscard]] const float* Origin() const { return boundsMin; }
    [[nodiscard]] float TileWorldSize() const { return static_cast<float>(settings.tileSize) * settings.cellSize; }
    [[nodiscard]] int BorderCells() const;
    // Tiles of all layers, and the bits of a polygon reference left for the polygons of one tile.
    [[nodiscard]] int MaxTiles() const;
    [[nodiscard]] int PolygonBits() const;
    // How far the tile cache simplifies the outlines of its polygons, in cells.
    static constexpr float maxSimplificationError = 1.3F;

    // The navigation mesh tile of a layer in the tile cache's format with the `carved` boxes cut away, built as
    // the tile cache builds it; none where no polygon is left. Safe to call from several threads at once.
    [[nodiscard]] static Status BuildNavigationTile(const NavBuildSettings& settings, unsigned char* layerData,
                                                    int layerSize, std::span<const dtObstacleOrientedBox> carved,
                                                    RecastTileLayer& built);

    NavBuildSettings settings;
    std::vector<float> vertices;
    std::vector<int> triangles;
    // The triangles touching each tile (with its border), as indices into `triangles` / 3.
    std::vector<std::vector<int>> tileTriangles;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    int tilesX = 0;
    int tilesZ = 0;
};

} // namespace facility
