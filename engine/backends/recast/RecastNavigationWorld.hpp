#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/backends/recast/RecastTileBuilder.hpp"
#include "engine/backends/recast/RecastTileCacheHooks.hpp"
#include "engine/services/nav/NavigationWorld.hpp"

namespace facility {

// A tiled Detour mesh whose tiles live in a tile cache, so that box obstacles carve it; DetourCrowd moves the
// agents. A build rasterises tiles on worker threads; the main thread adds them, in tile order so that a level
// always gets the same polygon references, and swaps the finished mesh in. Obstacle changes are carved once a
// frame: every tile they touch is rebuilt once, with all its obstacles, on worker threads, and the main thread
// swaps the rebuilt tiles in, in tile order.
class RecastNavigationWorld final : public NavigationWorld {
public:
    RecastNavigationWorld();
    ~RecastNavigationWorld() override;
    RecastNavigationWorld(const RecastNavigationWorld&) = delete;
    RecastNavigationWorld& operator=(const RecastNavigationWorld&) = delete;

    Status StartBuild(const NavGeometry& geometry, const NavBuildSettings& settings) override;
    NavBuildProgress PollBuild() override;
    Status WaitForBuild() override;
    [[nodiscard]] bool HasData() const override { return current != nullptr; }
    void Clear() override;

    NavAgentId AddAgent(const NavAgentParams& params, const Vector3& position, const Quaternion& rotation) override;
    void RemoveAgent(NavAgentId agent) override;
    void SetAgentParams(NavAgentId agent, const NavAgentParams& params) override;
    bool SetDestination(NavAgentId agent, const Vector3& destination) override;
    void SetStopped(NavAgentId agent, bool stopped) override;
    bool Warp(NavAgentId agent, const Vector3& position) override;
    [[nodiscard]] NavAgentState GetAgentState(NavAgentId agent) const override;

    NavPathResult CalculatePath(const Vector3& from, const Vector3& to, std::span<Vector3> corners) override;
    [[nodiscard]] std::optional<Vector3> NearestPoint(const Vector3& position,
                                                      const Vector3& searchExtents) const override;

    NavObstacleId AddObstacle(const NavObstacleDesc& desc) override;
    void SetObstacle(NavObstacleId obstacle, const NavObstacleDesc& desc) override;
    void SetObstacleEnabled(NavObstacleId obstacle, bool enabled) override;
    void RemoveObstacle(NavObstacleId obstacle) override;

    void Update(float deltaTime) override;

private:
    struct Mesh;
    struct Build;
    struct Agent;
    struct Obstacle {
        NavObstacleDesc desc;
        bool enabled = true;
        // Cut into the mesh: the box as carved, and the tile layers it touches (at most as many as the tile
        // cache records for one obstacle).
        bool carved = false;
        dtObstacleOrientedBox box{};
        std::vector<dtCompressedTileRef> touched;
    };
    struct TileRebuild;

    void StopBuild();
    void SwapIn(std::unique_ptr<Mesh> mesh);
    bool Place(Agent& agent, const Vector3& position);
    void Unplace(Agent& agent);
    void RequestMove(Agent& agent);
    void AfterCrowdUpdate(Agent& agent, float deltaTime);
    void CarveObstacles();
    void Carve(Obstacle& obstacle);
    void Uncarve(Obstacle& obstacle);
    void RebuildCarvedTiles();
    void ForgetCarving();
    [[nodiscard]] std::optional<std::pair<dtPolyRef, Vector3>> Nearest(const Vector3& position,
                                                                       const Vector3& extents) const;
    [[nodiscard]] float RemainingDistance(const Agent& agent) const;

    std::unique_ptr<Mesh> current;
    std::unique_ptr<Build> build;
    NavBuildProgress progress;
    std::map<std::uint64_t, Agent> agents;
    std::map<std::uint64_t, Obstacle> obstacles;
    // Tile layers whose obstacles changed since they were last built.
    std::set<dtCompressedTileRef> tilesToRebuild;
    int carvedCount = 0;
    std::uint64_t nextId = 1;
    float agentRadius = 0.0F;
    RecastPassThroughCompressor compressor;
    RecastMeshProcess meshProcess;
    dtTileCacheAlloc allocator;
};

} // namespace facility
