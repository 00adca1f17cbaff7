#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/OpaqueId.hpp"

namespace facility {

// Ids of what the navigation world owns.
using NavAgentId = OpaqueId<struct NavAgentTag>;
using NavObstacleId = OpaqueId<struct NavObstacleTag>;

// How the navigation mesh is built, for a human-sized agent in the game's units (the player is about 2 tall).
struct NavBuildSettings {
    float cellSize = 0.15F;
    float cellHeight = 0.1F;
    float agentHeight = 2.0F;
    float agentRadius = 0.4F;
    float agentMaxClimb = 0.4F;
    float agentMaxSlope = 45.0F; // degrees
    int tileSize = 128;          // cells along a tile's side
    int maxLayersPerTile = 4;    // floors above each other within one tile
    int maxObstacles = 256;
    int workerThreads = 0; // 0: one per core
};

enum class NavBuildState { Empty, Building, Ready, Failed };

struct NavBuildProgress {
    NavBuildState state = NavBuildState::Empty;
    int tilesDone = 0;
    int tilesTotal = 0;
};

struct NavAgentParams {
    float radius = 0.5F;
    float height = 2.0F;
    float speed = 3.5F;
    float acceleration = 8.0F;
    float angularSpeed = 120.0F; // degrees a second
    float stoppingDistance = 0.0F;
};

struct NavAgentState {
    Vector3 position{0.0F};
    Quaternion rotation = IdentityRotation();
    Vector3 velocity{0.0F};
    // False while the agent found no navigation mesh near it; it then stays where it is.
    bool isOnNavMesh = false;
    bool hasPath = false;
    bool pathPending = false;
    bool isStopped = false;
    float remainingDistance = 0.0F;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPathResult {
    NavPathStatus status = NavPathStatus::Invalid;
    // Corners written to the caller's buffer, the start first; corners beyond its size are dropped.
    std::size_t cornerCount = 0;
};

// A box that carves the navigation mesh while enabled (a closed door).
struct NavObstacleDesc {
    Vector3 center{0.0F};
    Vector3 halfExtents{0.5F};
    float yawDegrees = 0.0F;

    bool operator==(const NavObstacleDesc&) const = default;
};

} // namespace facility
