/*
 * Turns level triangles into Detour navigation tiles, one grid square at a time. The constructor
 * copies the geometry into Recast's axes; Prepare checks it, sizes the grid and lists the
 * triangles near each square. Build takes one square through heightfield, filters, erosion and
 * layers, and gives each layer both tile cache bytes and navigation mesh bytes. Prepare must
 * succeed before Build, which indexes the lists it fills and otherwise just reads members, so
 * builds of different squares share no written state. BuildNavigationTile needs only the settings
 * and a layer's bytes, so a layer can be remade with boxes cut out without going back to the
 * triangles.
 */
#include "engine/backends/recast/RecastTileBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/recast/RecastFlatTriangle.hpp"
#include "engine/backends/recast/RecastTileCacheHooks.hpp"
#include "engine/services/SpaceConversion.hpp"

namespace facility {

namespace {

// Recast objects must go back through their own free functions; these deleters see to that on the
// early error returns too.
struct FreeHeightfield {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct FreeLayers {
    void operator()(rcHeightfieldLayerSet* layers) const { rcFreeHeightfieldLayerSet(layers); }
};

// Layers store their sizes in bytes; a tile with its border must fit.
constexpr int largestLayerSide = 255;
constexpr int polygonReferenceBits = 32;
constexpr int minimumSaltBits = 10;
// Ten bits allow 1024 polygons in a tile; Prepare refuses a grid that leaves fewer.
constexpr int minimumPolygonBits = 10;

// PolygonBits divides exactly 32 bits, so a Detour with wider references has to stop the compile
// instead of getting a wrong split.
static_assert(sizeof(dtPolyRef) * 8 == polygonReferenceBits, "Detour built with 64-bit polygon references");

// Rasterises triangles in their order, as rcRasterizeTriangles does: each flat one gets the span Recast would snap
// it to in the cells RecastFlatTriangle finds, the others go to Recast.
bool RasteriseTriangles(rcContext& context, const std::vector<float>& vertices, const std::vector<int>& triangles,
                        const std::vector<unsigned char>& areas, rcHeightfield& field, int mergeClimb)
{
    const RecastGrid grid{field.bmin[0], field.bmin[2], field.bmax[0], field.bmax[2],
                          field.cs,      field.width,   field.height};
    const float inverseCellHeight = 1.0F / field.ch;
    std::vector<RecastRowCells> rows;
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const float* a = &vertices[static_cast<std::size_t>(triangles[t * 3]) * 3];
        const float* b = &vertices[static_cast<std::size_t>(triangles[t * 3 + 1]) * 3];
        const float* c = &vertices[static_cast<std::size_t>(triangles[t * 3 + 2]) * 3];
        // Flat means three exactly equal heights; the slightest slope sends the triangle to
        // Recast.
        if (a[1] != b[1] || a[1] != c[1]) {
            if (!rcRasterizeTriangle(&context, a, b, c, areas[t], field, mergeClimb)) {
                return false;
            }
            continue;
        }
        // Without this test the clamps below would turn a triangle under the field into a span on
        // its floor. Both limits themselves count as inside.
        if (a[1] < field.bmin[1] || a[1] > field.bmax[1]) {
            continue;
        }
        RecastFlatTriangle::Cover(grid, {{{a[0], a[2]}, {b[0], b[2]}, {c[0], c[2]}}}, rows);
        const float height = a[1] - field.bmin[1];
        const int low = std::clamp(static_cast<int>(std::floor(height * inverseCellHeight)), 0, RC_SPAN_MAX_HEIGHT);
        // With cells 0.25 high, a height of 1.1 is 4.4 cells and gives the span 4 to 5. A height
        // of 1.0 is exactly 4 cells, where floor and ceil agree, and low + 1 keeps that span one
        // cell thick.
        const int high =
            std::clamp(static_cast<int>(std::ceil(height * inverseCellHeight)), low + 1, RC_SPAN_MAX_HEIGHT);
        for (const RecastRowCells& row : rows) {
            // row.last is itself a covered cell, hence the inclusive test.
            for (int x = row.first; x <= row.last; ++x) {
                if (!rcAddSpan(&context, field, x, row.row, static_cast<unsigned short>(low),
                               static_cast<unsigned short>(high), areas[t], mergeClimb)) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

// Detour allocates these bytes with dtAlloc, so they have to go back through dtFree and not
// delete.
void RecastTileLayer::Free::operator()(unsigned char* data) const { dtFree(data); }

// Copies vertices and indices into the flat arrays Recast reads, three floats to a vertex. Nothing
// is checked here; bad indices and values are caught in Prepare.
RecastTileBuilder::RecastTileBuilder(const NavGeometry& geometry, const NavBuildSettings& buildSettings)
    : settings(buildSettings)
{
    vertices.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) {
        const auto a = space::ToRecast(v);
        vertices.insert(vertices.end(), a.begin(), a.end());
    }
    triangles.assign(geometry.indices.begin(), geometry.indices.end());
}

// Each layer takes a tile slot of its own in the mesh: 100 grid squares with 4 layers need 400
// slots. The count depends on the grid, so it is meaningful only after Prepare has set that.
int RecastTileBuilder::MaxTiles() const { return TileCount() * settings.maxLayersPerTile; }

int RecastTileBuilder::PolygonBits() const
{
    // Tile bits come from rounding the slots up to a power of two: 400 becomes 512, which is 9
    // bits, leaving 32 - 10 - 9 = 13 for polygons. A single slot would leave 22, capped at 16.
    // 4096 slots leave 10, the least Prepare accepts.
    const auto tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(std::max(MaxTiles(), 1)))));
    return std::min(polygonReferenceBits - minimumSaltBits - tileBits, 16);
}

int RecastTileBuilder::BorderCells() const
{
    // Erosion at a tile's edge has to see walls up to one agent radius outside it, so the border
    // covers the radius in whole cells plus 3 spare. A radius of 0.5 with cells of 0.2 gives 3 + 3
    // = 6.
    return static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3;
}

// Writes the bounds, the grid and the triangle lists, so it must finish before any Build starts.
// The checks come first because later steps divide by the sizes and follow the indices without
// testing them.
Status RecastTileBuilder::Prepare()
{
    // The negated comparisons also refuse NaN, which would pass a plain "<= 0" test. With a border
    // of 6, a tile of 243 cells just fits at 255 and one of 244 is refused.
    if (!(settings.cellSize > 0.0F) || !(settings.cellHeight > 0.0F) || settings.tileSize < 8 ||
        settings.tileSize + 2 * BorderCells() > largestLayerSide || settings.maxLayersPerTile < 1) {
        return Status::Error("navigation build: unusable cell or tile size");
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        return Status::Error("navigation build: no triangles");
    }
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    for (const int index : triangles) {
        if (index < 0 || index >= vertexCount) {
            return Status::Error("navigation build: an index is past the last vertex");
        }
    }
    // An infinite or NaN coordinate would spoil the bounds, and with them the conversion of
    // positions to tile numbers.
    if (!std::all_of(vertices.begin(), vertices.end(), [](float value) { return std::isfinite(value); })) {
        return Status::Error("navigation build: a vertex is not finite");
    }
    // There is at least one vertex here, since every index was found to be below the count;
    // rcCalcBounds reads the first one unconditionally.
    rcCalcBounds(vertices.data(), vertexCount, boundsMin, boundsMax);
    const float tileWorld = TileWorldSize();
    // A level with no extent along an axis, such as a single upright wall, still gets one tile
    // there.
    tilesX = std::max(1, static_cast<int>(std::ceil((boundsMax[0] - boundsMin[0]) / tileWorld)));
    tilesZ = std::max(1, static_cast<int>(std::ceil((boundsMax[2] - boundsMin[2]) / tileWorld)));

    // Detour's 32-bit polygon references hold tile, polygon and salt bits; the salt needs at least 10.
    if (PolygonBits() < minimumPolygonBits) {
        return Status::Error("navigation build: " + std::to_string(TileCount()) +
                             " tiles leave too few bits of a polygon reference for polygons; use larger tiles");
    }
    tileTriangles.assign(static_cast<std::size_t>(TileCount()), {});
    // Each tile's heightfield reaches this far past its square, so triangles are listed by the
    // same margin. Listing them without it would leave holes in the borders and make erosion wrong
    // at tile seams.
    const float border = static_cast<float>(BorderCells()) * settings.cellSize;
    const auto tileOf = [&](float value, int axis, int count) {
        const int tile = static_cast<int>(std::floor((value - boundsMin[axis]) / tileWorld));
        // A point on the far edge falls one past the end: with 3 tiles of 10 units, 30 gives tile
        // 3, clamped to 2. The margin can also push a position below zero, which goes to tile 0.
        return std::clamp(tile, 0, count - 1);
    };
    for (int t = 0; t < static_cast<int>(triangles.size() / 3); ++t) {
        // Slot 0 holds x and slot 1 holds z, while the vertices and tileOf count z as axis 2.
        float low[2] = {INFINITY, INFINITY};
        float high[2] = {-INFINITY, -INFINITY};
        for (int corner = 0; corner < 3; ++corner) {
            const float* v =
                &vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(t * 3 + corner)]) * 3];
            low[0] = std::min(low[0], v[0]);
            high[0] = std::max(high[0], v[0]);
            low[1] = std::min(low[1], v[2]);
            high[1] = std::max(high[1], v[2]);
        }
        // Goes by the triangle's bounding box, so a tile may list one that misses it; rasterising
        // clips that away. With tiles of 10 and a margin of 1.2, a triangle from 8.9 to 9.5 widens
        // to 7.7 to 10.7 and is listed in tiles 0 and 1.
        for (int z = tileOf(low[1] - border, 2, tilesZ); z <= tileOf(high[1] + border, 2, tilesZ); ++z) {
            for (int x = tileOf(low[0] - border, 0, tilesX); x <= tileOf(high[0] + border, 0, tilesX); ++x) {
                // Triangles are visited in index order, so each list keeps the level's order,
                // which rasterising then follows.
                tileTriangles[static_cast<std::size_t>(z * tilesX + x)].push_back(t);
            }
        }
    }
    return Status::Ok();
}

RecastTile RecastTileBuilder::Build(int tileIndex) const
{
    RecastTile tile;
    // Undoes the z * tilesX + x numbering used in Prepare: with 4 tiles across, index 6 is x 2, z
    // 1.
    tile.x = tileIndex % tilesX;
    tile.z = tileIndex / tilesX;
    const std::vector<int>& touching = tileTriangles[static_cast<std::size_t>(tileIndex)];
    // No triangle comes near this square, so it is returned without layers.
    if (touching.empty()) {
        return tile;
    }

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the cells never promise the agent more
    // room or reach than it has. With cells 0.25 high, a height of 1.8 becomes 8 cells and a climb
    // of 0.4 becomes 1.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.tileSize = settings.tileSize;
    config.borderSize = BorderCells();
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.width;
    const float tileWorld = TileWorldSize();
    const float border = static_cast<float>(config.borderSize) * config.cs;
    // The box is the tile's square widened by the border in x and z, matching config.width cells.
    // Vertically it spans the whole level, so every tile measures heights from the same floor.
    config.bmin[0] = boundsMin[0] + static_cast<float>(tile.x) * tileWorld - border;
    config.bmin[1] = boundsMin[1];
    config.bmin[2] = boundsMin[2] + static_cast<float>(tile.z) * tileWorld - border;
    config.bmax[0] = boundsMin[0] + static_cast<float>(tile.x + 1) * tileWorld + border;
    config.bmax[1] = boundsMax[1];
    config.bmax[2] = boundsMin[2] + static_cast<float>(tile.z + 1) * tileWorld + border;

    std::vector<int> tris;
    tris.reserve(touching.size() * 3);
    for (const int t : touching) {
        // The indices still point into the full vertex array, which is why that is passed on whole
        // and nothing is renumbered.
        tris.insert(tris.end(), triangles.begin() + t * 3, triangles.begin() + t * 3 + 3);
    }
    const int triangleCount = static_cast<int>(touching.size());
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    // Area 0 is unwalkable. rcMarkWalkableTriangles raises just the triangles within the slope
    // limit, and the rest still rasterise as obstructions.
    std::vector<unsigned char> areas(touching.size(), 0);

    // false turns off Recast's logging and timers.
    rcContext context(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    std::unique_ptr<rcHeightfieldLayerSet, FreeLayers> layers(rcAllocHeightfieldLayerSet());
    // Moves tile out, so its result has to be returned at once and tile not used again. Layers
    // finished before the failure go along with it, so the status has to be read first.
    const auto failed = [&tile](const char* step) {
        tile.status = Status::Error(std::string("navigation build: ") + step + " failed");
        return std::move(tile);
    };
    if (!solid || !compact || !layers ||
        !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch)) {
        return failed("heightfield");
    }
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount, tris.data(),
                            triangleCount, areas.data());
    if (!RasteriseTriangles(context, vertices, tris, areas, *solid, config.walkableClimb)) {
        return failed("rasterisation");
    }
    // The order matters: the first filter makes low steps walkable again, and the next two take
    // away ledges and spans without headroom. Run last, it could bring back spans the ledge filter
    // had removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    // Each step works on the result of the one before, and || stops at the first failure. Erosion
    // must precede the split, so that the layers hold only ground where the agent's centre may
    // stand.
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildHeightfieldLayers(&context, *compact, config.borderSize, config.walkableHeight, *layers)) {
        return failed("layers");
    }

    RecastPassThroughCompressor compressor;
    // Layers past the limit are dropped without an error; MaxTiles reserves slots for no more than
    // this.
    for (int i = 0; i < std::min(layers->nlayers, settings.maxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tile.x;
        // Detour calls the second ground axis y; here it is z.
        header.ty = tile.z;
        header.tlayer = i;
        std::copy_n(layer.bmin, 3, header.bmin);
        std::copy_n(layer.bmax, 3, header.bmax);
        // The cast loses nothing, since Prepare keeps even a bordered tile within 255 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
            return failed("tile layer");
        }
        RecastTileLayer& built = tile.layers.emplace_back();
        // Takes ownership before the next step can fail, so an error return still frees the bytes.
        built.data.reset(data);
        built.size = size;
        // No boxes are cut here; the layer bytes stay uncarved, so later carving can start from
        // them again.
        if (const Status navigation = BuildNavigationTile(settings, built.data.get(), built.size, {}, built);
            !navigation) {
            tile.status = navigation;
            return tile;
        }
    }
    return tile;
}

// The steps of the tile cache's own tile build: the boxes marked unwalkable, regions, outlines, polygons, then the
// navigation mesh tile with our areas and flags.
Status RecastTileBuilder::BuildNavigationTile(const NavBuildSettings& settings, unsigned char* layerData, int layerSize,
                                              std::span<const dtObstacleOrientedBox> carved, RecastTileLayer& built)
{
    // Both helpers are local to the call, so calls on different threads do not share an allocator.
    dtTileCacheAlloc allocator;
    RecastPassThroughCompressor compressor;
    const auto failed = [](const char* step) {
        return Status::Error(std::string("navigation build: ") + step + " failed");
    };
    dtTileCacheLayer* decoded = nullptr;
    if (dtStatusFailed(dtDecompressTileCacheLayer(&allocator, &compressor, layerData, layerSize, &decoded))) {
        return failed("tile layer");
    }
    const std::unique_ptr<dtTileCacheLayer, void (*)(dtTileCacheLayer*)> owned(decoded, [](dtTileCacheLayer* freed) {
        // A new allocator can free what another one handed out: dtTileCacheAlloc keeps no state
        // and passes straight on to dtFree.
        dtTileCacheAlloc release;
        dtFreeTileCacheLayer(&release, freed);
    });
    // Has to come before the regions, which grow from the areas. The marks go into the decoded
    // copy and not into layerData, so a box that is later removed leaves no trace in the stored
    // layer.
    for (const dtObstacleOrientedBox& box : carved) {
        dtMarkBoxArea(*decoded, decoded->header->bmin, settings.cellSize, settings.cellHeight, box.center,
                      box.halfExtents, box.rotAux, 0);
    }
    const int walkableClimb = static_cast<int>(settings.agentMaxClimb / settings.cellHeight);
    const std::unique_ptr<dtTileCacheContourSet, void (*)(dtTileCacheContourSet*)> contours(
        dtAllocTileCacheContourSet(&allocator), [](dtTileCacheContourSet* freed) {
            dtTileCacheAlloc release;
            dtFreeTileCacheContourSet(&release, freed);
        });
    const std::unique_ptr<dtTileCachePolyMesh, void (*)(dtTileCachePolyMesh*)> polygons(
        dtAllocTileCachePolyMesh(&allocator), [](dtTileCachePolyMesh* freed) {
            dtTileCacheAlloc release;
            dtFreeTileCachePolyMesh(&release, freed);
        });
    // The null tests come first because the later calls dereference both. Regions are written into
    // the decoded layer, contours trace them and polygons fill the contours, so the order is
    // fixed.
    if (!contours || !polygons || dtStatusFailed(dtBuildTileCacheRegions(&allocator, *decoded, walkableClimb)) ||
        dtStatusFailed(
            dtBuildTileCacheContours(&allocator, *decoded, walkableClimb, maxSimplificationError, *contours)) ||
        dtStatusFailed(dtBuildTileCachePolyMesh(&allocator, *contours, *polygons))) {
        return failed("tile polygons");
    }
    // A layer can end up with no walkable ground, for instance when a box covers it all. That
    // counts as success and leaves built.navData alone, whereas dtCreateNavMeshData would report
    // zero polygons as a failure.
    if (polygons->npolys == 0) {
        return Status::Ok();
    }
    const dtTileCacheLayerHeader& header = *decoded->header;
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The position comes from the layer's own header, so a rebuilt tile gets the same place and
    // layer as the one it replaces.
    params.tileX = header.tx;
    params.tileY = header.ty;
    params.tileLayer = header.tlayer;
    params.cs = settings.cellSize;
    params.ch = settings.cellHeight;
    // Without the tree, queries go through the tile's polygons one by one, in exchange for a
    // cheaper build.
    params.buildBvTree = false;
    std::copy_n(header.bmin, 3, params.bmin);
    std::copy_n(header.bmax, 3, params.bmax);
    RecastMeshProcess meshProcess;
    // params already points at these area and flag arrays, so what is written here reaches the
    // tile. It has to happen before dtCreateNavMeshData copies them.
    meshProcess.process(&params, polygons->areas, polygons->flags);
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navSize)) {
        return failed("navigation tile");
    }
    // navData is a self-contained block, so the polygons and contours can be freed on return.
    // Resetting also frees any earlier tile held by built.
    built.navData.reset(navData);
    built.navSize = navSize;
    return Status::Ok();
}

} // namespace facility
