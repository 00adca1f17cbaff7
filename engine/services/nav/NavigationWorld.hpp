#pragma once

#include <optional>
#include <span>

#include "engine/core/Result.hpp"
#include "engine/services/nav/NavGeometry.hpp"
#include "engine/services/nav/NavTypes.hpp"

namespace facility {

// The navigation of a scene in the game's space: one navigation mesh, the agents walking it, path queries and
// carving obstacles. Every call is made on the main thread; only tile building runs on workers.
class NavigationWorld {
public:
    virtual ~NavigationWorld() = default;

    // Starts building from the level's geometry; the mesh in use (if any) serves until the new one is ready.
    virtual Status StartBuild(const NavGeometry& geometry, const NavBuildSettings& settings) = 0;
    // Adds the tiles the workers finished; swaps the new mesh in once all are there. Call once a frame.
    virtual NavBuildProgress PollBuild() = 0;
    // Blocks until the build started last is finished and swapped in.
    virtual Status WaitForBuild() = 0;
    [[nodiscard]] virtual bool HasData() const = 0;
    virtual void Clear() = 0;

    // An agent placed on the mesh within 2 units of `position`, or left unplaced where it is.
    virtual NavAgentId AddAgent(const NavAgentParams& params, const Vector3& position, const Quaternion& rotation) = 0;
    virtual void RemoveAgent(NavAgentId agent) = 0;
    virtual void SetAgentParams(NavAgentId agent, const NavAgentParams& params) = 0;
    virtual bool SetDestination(NavAgentId agent, const Vector3& destination) = 0;
    virtual void SetStopped(NavAgentId agent, bool stopped) = 0;
    virtual bool Warp(NavAgentId agent, const Vector3& position) = 0;
    [[nodiscard]] virtual NavAgentState GetAgentState(NavAgentId agent) const = 0;

    virtual NavPathResult CalculatePath(const Vector3& from, const Vector3& to, std::span<Vector3> corners) = 0;
    [[nodiscard]] virtual std::optional<Vector3> NearestPoint(const Vector3& position,
                                                              const Vector3& searchExtents) const = 0;

    virtual NavObstacleId AddObstacle(const NavObstacleDesc& desc) = 0;
    virtual void SetObstacle(NavObstacleId obstacle, const NavObstacleDesc& desc) = 0;
    virtual void SetObstacleEnabled(NavObstacleId obstacle, bool enabled) = 0;
    virtual void RemoveObstacle(NavObstacleId obstacle) = 0;

    // Carves changed obstacles into the mesh, then moves the agents by `deltaTime` (scaled time).
    virtual void Update(float deltaTime) = 0;
};

} // namespace facility
