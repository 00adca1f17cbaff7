/*
 * Builds a tiled navigation mesh on worker threads, walks agents over it with a Detour crowd and
 * cuts box obstacles into it. StartBuild prepares an empty mesh inside a Build, the workers fill
 * in its tiles, and PollBuild adds them in order and hands the finished mesh to SwapIn; until then
 * the mesh in use keeps serving. Agents and obstacles are held apart from the mesh, so they
 * outlive it and are placed and carved again on the next one. Update carves first, then steps the
 * crowd and copies its results into the agents, which is where GetAgentState reads them.
 */
#include "engine/backends/recast/RecastNavigationWorld.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Cores.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/SpaceConversion.hpp"

namespace facility {

namespace {

// Agents and path ends are looked for this far around the point asked for.
const Vector3 placementExtents{2.0F, 2.0F, 2.0F};
// The least distance that counts as arrived, so an agent with a stopping distance of 0 need not
// hit its target exactly.
constexpr float arrivalDistance = 0.05F;
constexpr int maxAgents = 256;
// Sizes the arrays CalculatePath keeps on the stack, one for polygons and one for corners of three
// floats each.
constexpr int maxPathPolygons = 512;
constexpr int maxQueryNodes = 4096;
constexpr const char* noMeshNearAgent = "NavMeshAgent: no navigation mesh near the agent; it stays unplaced";

// Detour's objects come from its own dtAlloc functions and have to go back through the matching
// dtFree function, not through delete; the same holds for the three deleters below.
struct FreeNavMesh {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct FreeTileCache {
    void operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct FreeCrowd {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

dtCrowdAgentParams CrowdParams(const NavAgentParams& params)
{
    // Zeroed first, so the fields not set here are 0; that includes the query filter index, and
    // filter 0 is the one StartBuild sets up.
    dtCrowdAgentParams crowd{};
    crowd.radius = params.radius;
    crowd.height = params.height;
    crowd.maxAcceleration = params.acceleration;
    crowd.maxSpeed = params.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // walls, and 15 units ahead when shortening its path.
    crowd.collisionQueryRange = params.radius * 12.0F;
    crowd.pathOptimizationRange = params.radius * 30.0F;
    crowd.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    crowd.obstacleAvoidanceType = 3;
    crowd.separationWeight = 2.0F;
    return crowd;
}

// Worker threads for `jobs` pieces of work: as many as the settings ask for (0: one per core the game may run on),
// at most one a piece.
int WorkerCount(const NavBuildSettings& settings, int jobs)
{
    // With 0 asked for, 8 usable cores and 3 jobs this gives 3. The inner maximum keeps the upper
    // bound at 1 or more, as clamp needs, when there are no jobs.
    return std::clamp(settings.workerThreads > 0 ? settings.workerThreads : UsableCores(), 1, std::max(jobs, 1));
}

// Turns the short way round, in degrees: from 350 to 10 the difference is 20, not -340, so a step
// of 5 gives 355. The result is not wrapped and may pass 360.
float TurnToward(float from, float to, float maxStep)
{
    const float delta = std::remainder(to - from, 360.0F);
    return from + std::clamp(delta, -maxStep, maxStep);
}

} // namespace

// All that belongs to one mesh, replaced as a whole. Members are destroyed in reverse order, so
// the query and the crowd go before the navigation mesh they point to. An allocation may yield
// null, which StartBuild checks.
struct RecastNavigationWorld::Mesh {
    std::unique_ptr<dtNavMesh, FreeNavMesh> nav{dtAllocNavMesh()};
    std::unique_ptr<dtTileCache, FreeTileCache> cache{dtAllocTileCache()};
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query{dtAllocNavMeshQuery()};
    std::unique_ptr<dtCrowd, FreeCrowd> crowd{dtAllocCrowd()};
    dtQueryFilter filter;
    float agentRadius = 0.0F;
    NavBuildSettings settings;
};

// One tile layer rebuilt with the obstacles that touch it.
struct RecastNavigationWorld::TileRebuild {
    dtCompressedTileRef ref = 0;
    std::vector<dtObstacleOrientedBox> boxes;
    RecastTileLayer built;
    Status status;
};

// One build under way. The workers share the tiles, under the mutex, and the two atomics; the mesh
// and nextToAdd belong to the thread that polls.
struct RecastNavigationWorld::Build {
    Build(const NavGeometry& geometry, const NavBuildSettings& buildSettings)
        : settings(buildSettings), builder(geometry, buildSettings)
    {}

    void Work()
    {
        // The atomic counter hands each index to one worker. Cancelling is noticed between tiles,
        // so a tile already begun is finished first.
        for (int i = nextToBuild++; i < builder.TileCount() && !cancelled; i = nextToBuild++) {
            RecastTile tile = builder.Build(i);
            // Locked only to store the result; the slow build above runs without the mutex, so
            // workers do not hold each other up.
            const std::lock_guard lock(mutex);
            tiles[static_cast<std::size_t>(i)] = std::move(tile);
            ready.notify_all();
        }
    }

    NavBuildSettings settings;
    RecastTileBuilder builder;
    std::unique_ptr<Mesh> mesh;
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::optional<RecastTile>> tiles;
    int nextToAdd = 0;
    std::atomic<int> nextToBuild{0};
    std::atomic<bool> cancelled{false};
    // Declared last: joined first, while everything the workers touch still exists.
    std::vector<std::jthread> workers;
};

// What is remembered of an agent whether or not it is on a mesh. A crowdIndex of -1 means it has
// no place in the crowd; position and destination remain, so SwapIn can put it on another mesh.
struct RecastNavigationWorld::Agent {
    NavAgentParams params;
    int crowdIndex = -1;
    Vector3 position{0.0F};
    Quaternion rotation = IdentityRotation();
    Vector3 velocity{0.0F};
    Vector3 destination{0.0F};
    bool hasDestination = false;
    bool stopped = false;
    bool arrived = false;
    bool warned = false;
};

std::unique_ptr<NavigationWorld> CreateRecastNavigationWorld() { return std::make_unique<RecastNavigationWorld>(); }

RecastNavigationWorld::RecastNavigationWorld() = default;

// Waits for the workers before the other members are destroyed.
RecastNavigationWorld::~RecastNavigationWorld() { StopBuild(); }

// ----- building

Status RecastNavigationWorld::StartBuild(const NavGeometry& geometry, const NavBuildSettings& settings)
{
    // Only an unfinished build is dropped; the mesh in use stays until SwapIn.
    StopBuild();
    auto next = std::make_unique<Build>(geometry, settings);
    Status status = next->builder.Prepare();
    const int tileCount = next->builder.TileCount();
    auto mesh = std::make_unique<Mesh>();
    if (status) {
        dtNavMeshParams navParams{};
        std::copy_n(next->builder.Origin(), 3, navParams.orig);
        navParams.tileWidth = next->builder.TileWorldSize();
        navParams.tileHeight = navParams.tileWidth;
        navParams.maxTiles = next->builder.MaxTiles();
        // The limit is a power of two: 10 bits allow 1024 polygons in a tile.
        navParams.maxPolys = 1 << next->builder.PolygonBits();
        dtTileCacheParams cacheParams{};
        // The same origin as the navigation mesh, so a layer's tile coordinates name the same
        // place in both; RebuildCarvedTiles relies on that.
        std::copy_n(next->builder.Origin(), 3, cacheParams.orig);
        cacheParams.cs = settings.cellSize;
        cacheParams.ch = settings.cellHeight;
        cacheParams.width = settings.tileSize;
        cacheParams.height = settings.tileSize;
        cacheParams.walkableHeight = settings.agentHeight;
        cacheParams.walkableRadius = settings.agentRadius;
        cacheParams.walkableClimb = settings.agentMaxClimb;
        cacheParams.maxSimplificationError = RecastTileBuilder::maxSimplificationError;
        cacheParams.maxTiles = next->builder.MaxTiles();
        cacheParams.maxObstacles = std::max(settings.maxObstacles, 1);
        // The chain stops at the first failure, so nothing is initialised through a null pointer.
        // The navigation mesh comes before the query and the crowd, which are set up on it.
        const bool ready = mesh->nav && mesh->cache && mesh->query && mesh->crowd &&
                           dtStatusSucceed(mesh->nav->init(&navParams)) &&
                           dtStatusSucceed(mesh->cache->init(&cacheParams, &allocator, &compressor, &meshProcess)) &&
                           dtStatusSucceed(mesh->query->init(mesh->nav.get(), maxQueryNodes)) &&
                           mesh->crowd->init(maxAgents, std::max(settings.agentRadius, 2.0F), mesh->nav.get());
        if (!ready) {
            status = Status::Error("navigation build: Detour refused the mesh parameters");
        }
    }
    // The half-made Build and mesh are freed on return, and with no build stored PollBuild keeps
    // reporting this failure.
    if (!status) {
        Log::Error(status.message());
        progress = {NavBuildState::Failed, 0, tileCount};
        return status;
    }
    mesh->filter.setIncludeFlags(navWalkFlag);
    mesh->agentRadius = settings.agentRadius;
    mesh->settings = settings;
    mesh->crowd->getEditableFilter(0)->setIncludeFlags(navWalkFlag);
    next->mesh = std::move(mesh);
    // Sized before any worker starts, since they store into their slots without ever growing the
    // vector.
    next->tiles.resize(static_cast<std::size_t>(tileCount));
    const int workerCount = WorkerCount(settings, tileCount);
    for (int i = 0; i < workerCount; ++i) {
        // The plain pointer stays good when `next` is moved into `build` below: the Build itself
        // does not move, and its workers are joined before it goes.
        next->workers.emplace_back([build = next.get()] { build->Work(); });
    }
    build = std::move(next);
    progress = {NavBuildState::Building, 0, tileCount};
    return Status::Ok();
}

void RecastNavigationWorld::StopBuild()
{
    if (build) {
        // Set before the reset, whose joins then wait only for the tiles in hand instead of all
        // that remain.
        build->cancelled = true;
        build.reset();
    }
}

NavBuildProgress RecastNavigationWorld::PollBuild()
{
    if (!build) {
        return progress;
    }
    std::vector<RecastTile> finished;
    {
        const std::lock_guard lock(build->mutex);
        // Takes just the unbroken run from nextToAdd, so tiles enter the mesh in index order
        // whichever is built first. With 0, 1 and 3 done it takes 0 and 1, and 3 waits for 2. They
        // are moved out under the lock and added after it.
        while (build->nextToAdd < build->builder.TileCount() &&
               build->tiles[static_cast<std::size_t>(build->nextToAdd)].has_value()) {
            finished.push_back(std::move(*build->tiles[static_cast<std::size_t>(build->nextToAdd)]));
            build->tiles[static_cast<std::size_t>(build->nextToAdd++)].reset();
        }
    }
    Mesh& mesh = *build->mesh;
    for (RecastTile& tile : finished) {
        Status status = tile.status;
        for (RecastTileLayer& layer : tile.layers) {
            if (!status) {
                break;
            }
            dtCompressedTileRef ref = 0;
            // The flag makes the cache free the data, but only once it has accepted the tile. On a
            // refusal the layer still owns it, which is why the release comes after this check.
            if (dtStatusFailed(mesh.cache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
                status = Status::Error("navigation build: the tile cache refused a tile");
                break;
            }
            static_cast<void>(layer.data.release()); // the tile cache owns it now
            // The worker built the navigation tile the cache would build from this layer; obstacles rebuild it
            // through the cache later.
            if (layer.navData &&
                dtStatusFailed(mesh.nav->addTile(layer.navData.get(), layer.navSize, DT_TILE_FREE_DATA, 0, nullptr))) {
                status = Status::Error("navigation build: a tile did not become navigation mesh");
                break;
            }
            static_cast<void>(layer.navData.release()); // the navigation mesh owns it now
        }
        if (!status) {
            Log::Error(status.message());
            // This destroys the Build that `mesh` refers to, so nothing below may use either. The
            // mesh that was in use before stays in use.
            StopBuild();
            progress.state = NavBuildState::Failed;
            return progress;
        }
    }
    progress.tilesDone = build->nextToAdd;
    if (build->nextToAdd == build->builder.TileCount()) {
        // Moved out first, because StopBuild destroys the Build along with whatever it still
        // holds.
        std::unique_ptr<Mesh> done = std::move(build->mesh);
        StopBuild();
        SwapIn(std::move(done));
        progress.state = NavBuildState::Ready;
    }
    return progress;
}

Status RecastNavigationWorld::WaitForBuild()
{
    // PollBuild drops the build on success and on failure alike, and that ends the loop.
    while (build) {
        {
            // The lock has to be gone before PollBuild, which takes the same mutex and may destroy
            // it together with the Build.
            std::unique_lock lock(build->mutex);
            build->ready.wait(lock,
                              [this] { return build->tiles[static_cast<std::size_t>(build->nextToAdd)].has_value(); });
        }
        PollBuild();
    }
    // With no build under way, the answer comes from the progress last recorded.
    return progress.state == NavBuildState::Ready ? Status::Ok() : Status::Error("navigation build failed");
}

// Agents go over to the new mesh where they stand, with their destinations; obstacles are carved into it.
void RecastNavigationWorld::SwapIn(std::unique_ptr<Mesh> mesh)
{
    // The old crowd goes away with its mesh, so its indices would mean nothing, or another agent,
    // in the new one.
    for (auto& [id, agent] : agents) {
        agent.crowdIndex = -1;
    }
    // Tile references belong to the old tile cache; left in place they would be looked up in the
    // new one.
    ForgetCarving();
    current = std::move(mesh);
    agentRadius = current->agentRadius;
    for (auto& [id, agent] : agents) {
        // An agent with no mesh close by stays unplaced but keeps its destination for a later
        // swap.
        if (Place(agent, agent.position)) {
            RequestMove(agent);
        }
    }
    CarveObstacles();
}

void RecastNavigationWorld::Clear()
{
    StopBuild();
    // Agents and obstacles themselves are kept. Without an index, no agent method reaches for the
    // crowd that is about to go.
    for (auto& [id, agent] : agents) {
        agent.crowdIndex = -1;
    }
    ForgetCarving();
    current.reset();
    progress = {};
}

// ----- agents

std::optional<std::pair<dtPolyRef, Vector3>> RecastNavigationWorld::Nearest(const Vector3& position,
                                                                            const Vector3& extents) const
{
    if (!current) {
        return std::nullopt;
    }
    const auto center = space::ToRecast(position);
    const auto halfExtents = space::ToRecast(extents);
    dtPolyRef ref = 0;
    float nearest[3] = {0, 0, 0};
    // The search succeeds with reference 0 when the box holds no polygon, so both have to be
    // tested.
    if (dtStatusFailed(
            current->query->findNearestPoly(center.data(), halfExtents.data(), &current->filter, &ref, nearest)) ||
        ref == 0) {
        return std::nullopt;
    }
    return std::pair{ref, space::FromRecast(nearest)};
}

// Puts an agent into the crowd at the nearest point of the mesh, at rest. It must not be in the
// crowd already, or its old slot would stay taken; on failure crowdIndex is negative and the agent
// counts as unplaced.
bool RecastNavigationWorld::Place(Agent& agent, const Vector3& position)
{
    const auto found = Nearest(position, placementExtents);
    if (!found) {
        // Warned once per agent, since each new mesh tries again.
        if (!agent.warned) {
            Log::Warning(noMeshNearAgent);
            agent.warned = true;
        }
        return false;
    }
    const auto at = space::ToRecast(found->second);
    const dtCrowdAgentParams params = CrowdParams(agent.params);
    agent.crowdIndex = current->crowd->addAgent(at.data(), &params);
    // The crowd has room for maxAgents and answers -1 when it is full.
    if (agent.crowdIndex < 0) {
        return false;
    }
    agent.position = found->second;
    agent.velocity = Vec3::zero;
    return true;
}

void RecastNavigationWorld::Unplace(Agent& agent)
{
    if (agent.crowdIndex >= 0 && current) {
        current->crowd->removeAgent(agent.crowdIndex);
    }
    agent.crowdIndex = -1;
}

void RecastNavigationWorld::RequestMove(Agent& agent)
{
    // Callers need not check first: an agent that is unplaced, stopped, arrived or without a
    // destination is left alone.
    if (agent.crowdIndex < 0 || !agent.hasDestination || agent.stopped || agent.arrived) {
        return;
    }
    // Looked up afresh each time, because a polygon reference is only good for the mesh it came
    // from and the destination may date from an earlier one.
    if (const auto target = Nearest(agent.destination, placementExtents)) {
        const auto at = space::ToRecast(target->second);
        current->crowd->requestMoveTarget(agent.crowdIndex, target->first, at.data());
    }
}

NavAgentId RecastNavigationWorld::AddAgent(const NavAgentParams& params, const Vector3& position,
                                           const Quaternion& rotation)
{
    // Agents and obstacles draw from one counter, so no number is used for both.
    const NavAgentId id{nextId++};
    Agent& agent = agents[id.value];
    agent.params = params;
    agent.position = position;
    agent.rotation = rotation;
    // Without a mesh the agent just waits; SwapIn places it when a build is done.
    if (current) {
        Place(agent, position);
    }
    return id;
}

void RecastNavigationWorld::RemoveAgent(NavAgentId id)
{
    const auto found = agents.find(id.value);
    if (found == agents.end()) {
        return;
    }
    Unplace(found->second);
    agents.erase(found);
}

void RecastNavigationWorld::SetAgentParams(NavAgentId id, const NavAgentParams& params)
{
    const auto found = agents.find(id.value);
    if (found == agents.end()) {
        return;
    }
    // Stored even for an unplaced agent, as Place reads them when it joins the crowd.
    found->second.params = params;
    if (found->second.crowdIndex >= 0) {
        const dtCrowdAgentParams crowdParams = CrowdParams(params);
        current->crowd->updateAgentParameters(found->second.crowdIndex, &crowdParams);
    }
}

bool RecastNavigationWorld::SetDestination(NavAgentId id, const Vector3& destination)
{
    const auto found = agents.find(id.value);
    if (found == agents.end() || found->second.crowdIndex < 0) {
        return false;
    }
    // Checked before anything changes, so a destination off the mesh leaves the present one in
    // force.
    const auto target = Nearest(destination, placementExtents);
    if (!target) {
        return false;
    }
    Agent& agent = found->second;
    agent.destination = target->second;
    agent.hasDestination = true;
    // Cleared before RequestMove, which does nothing for an agent that has arrived. A stopped
    // agent keeps the new destination and sets off when it is resumed.
    agent.arrived = false;
    RequestMove(agent);
    return true;
}

void RecastNavigationWorld::SetStopped(NavAgentId id, bool stopped)
{
    const auto found = agents.find(id.value);
    if (found == agents.end() || found->second.stopped == stopped) {
        return;
    }
    Agent& agent = found->second;
    agent.stopped = stopped;
    if (agent.crowdIndex < 0) {
        return;
    }
    if (stopped) {
        // Only the crowd forgets the target; the agent's own destination remains for RequestMove
        // to ask for again.
        current->crowd->resetMoveTarget(agent.crowdIndex);
    } else {
        RequestMove(agent);
    }
}

bool RecastNavigationWorld::Warp(NavAgentId id, const Vector3& position)
{
    const auto found = agents.find(id.value);
    // Tested before the agent is taken out of the crowd, so a warp to a point off the mesh leaves
    // it where it is, destination included.
    if (found == agents.end() || !Nearest(position, placementExtents)) {
        return false;
    }
    Agent& agent = found->second;
    Unplace(agent);
    agent.hasDestination = false;
    agent.arrived = false;
    return Place(agent, position);
}

float RecastNavigationWorld::RemainingDistance(const Agent& agent) const
{
    if (!agent.hasDestination) {
        return 0.0F;
    }
    // No path is being followed in these cases, so the straight line has to do.
    if (agent.crowdIndex < 0 || agent.arrived || agent.stopped) {
        return glm::distance(agent.position, agent.destination);
    }
    const dtCrowdAgent& crowdAgent = *current->crowd->getAgent(agent.crowdIndex);
    // Until the crowd has a path the distance is unknown, and infinity cannot be taken for having
    // arrived.
    if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) {
        return INFINITY;
    }
    float distance = 0.0F;
    Vector3 previous = agent.position;
    // Adds up the legs through the corners ahead: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) is 3 +
    // 4 = 7.
    for (int i = 0; i < crowdAgent.ncorners; ++i) {
        const Vector3 corner = space::FromRecast(&crowdAgent.cornerVerts[i * 3]);
        distance += glm::distance(previous, corner);
        previous = corner;
    }
    const bool reachesEnd =
        crowdAgent.ncorners > 0 && (crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    // The crowd keeps only the next few corners. When the last one is not the end, the rest is
    // taken as a straight line, so for a distant target the sum is a lower bound. Continuing the
    // numbers above, a target at (3, 0, 10) adds 6 and gives 13.
    if (!reachesEnd) {
        distance += glm::distance(previous, space::FromRecast(crowdAgent.targetPos));
    }
    return distance;
}

NavAgentState RecastNavigationWorld::GetAgentState(NavAgentId id) const
{
    const auto found = agents.find(id.value);
    if (found == agents.end()) {
        return {};
    }
    const Agent& agent = found->second;
    NavAgentState state;
    state.position = agent.position;
    state.rotation = agent.rotation;
    state.velocity = agent.velocity;
    state.isOnNavMesh = agent.crowdIndex >= 0;
    // Stays true after arrival; SetDestination replaces the destination, and only Warp drops it.
    state.hasPath = agent.hasDestination;
    state.isStopped = agent.stopped;
    // An agent that is not under way still has a target state in the crowd, but it says nothing
    // about a pending path.
    if (agent.crowdIndex >= 0 && agent.hasDestination && !agent.arrived && !agent.stopped) {
        const unsigned char target = current->crowd->getAgent(agent.crowdIndex)->targetState;
        state.pathPending = target == DT_CROWDAGENT_TARGET_REQUESTING ||
                            target == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                            target == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    state.remainingDistance = RemainingDistance(agent);
    return state;
}

void RecastNavigationWorld::AfterCrowdUpdate(Agent& agent, float deltaTime)
{
    const dtCrowdAgent& crowdAgent = *current->crowd->getAgent(agent.crowdIndex);
    agent.position = space::FromRecast(crowdAgent.npos);
    agent.velocity = space::FromRecast(crowdAgent.vel);
    const Vector3 heading{agent.velocity.x, 0.0F, agent.velocity.z};
    // Below this speed the direction is mostly noise, so the agent keeps facing as it did.
    if (glm::length(heading) > 0.1F) {
        // Measured from the z axis: moving along +z is 0 degrees, along +x is 90.
        const float yaw = glm::degrees(std::atan2(heading.x, heading.z));
        // The turning speed is in degrees per second: 120 over a step of 0.02 seconds allows 2.4
        // degrees.
        const float turned = TurnToward(EulerAngles(agent.rotation).y, yaw, agent.params.angularSpeed * deltaTime);
        agent.rotation = Euler(0.0F, turned, 0.0F);
    }
    if (agent.hasDestination && !agent.stopped && !agent.arrived &&
        crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID &&
        RemainingDistance(agent) <= std::max(agent.params.stoppingDistance, arrivalDistance)) {
        // Without this the crowd would go on steering to the exact target point inside the
        // stopping distance.
        current->crowd->resetMoveTarget(agent.crowdIndex);
        agent.arrived = true;
    }
}

// ----- paths and queries

NavPathResult RecastNavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, std::span<Vector3> corners)
{
    const auto start = Nearest(from, placementExtents);
    const auto end = Nearest(to, placementExtents);
    if (!start || !end) {
        return {};
    }
    const auto startAt = space::ToRecast(start->second);
    const auto endAt = space::ToRecast(end->second);
    dtPolyRef polygons[maxPathPolygons];
    int polygonCount = 0;
    const dtStatus found = current->query->findPath(start->first, end->first, startAt.data(), endAt.data(),
                                                    &current->filter, polygons, &polygonCount, maxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) {
        return {};
    }
    // When the end cannot be reached, Detour still succeeds with a path to the polygon it got
    // closest with, so the last polygon has to be compared with the one wanted.
    const bool partial = polygons[polygonCount - 1] != end->first || dtStatusDetail(found, DT_PARTIAL_RESULT);
    float target[3];
    std::copy_n(endAt.data(), 3, target);
    if (partial) {
        // The wanted point lies outside the polygons found, so the path is led to the closest
        // point on the last of them.
        current->query->closestPointOnPoly(polygons[polygonCount - 1], endAt.data(), target, nullptr);
    }
    float straight[maxPathPolygons * 3];
    int cornerCount = 0;
    current->query->findStraightPath(startAt.data(), target, polygons, polygonCount, straight, nullptr, nullptr,
                                     &cornerCount, maxPathPolygons);
    NavPathResult result{partial ? NavPathStatus::Partial : NavPathStatus::Complete, 0};
    // Corners that do not fit are dropped from the far end and the status does not show it: 7
    // corners into a span of 4 give the first 4.
    result.cornerCount = std::min(static_cast<std::size_t>(cornerCount), corners.size());
    for (std::size_t i = 0; i < result.cornerCount; ++i) {
        corners[i] = space::FromRecast(&straight[i * 3]);
    }
    return result;
}

std::optional<Vector3> RecastNavigationWorld::NearestPoint(const Vector3& position, const Vector3& searchExtents) const
{
    const auto found = Nearest(position, searchExtents);
    return found ? std::optional<Vector3>(found->second) : std::nullopt;
}

// ----- obstacles

NavObstacleId RecastNavigationWorld::AddObstacle(const NavObstacleDesc& desc)
{
    const NavObstacleId id{nextId++};
    // Only recorded here; an enabled obstacle is cut in by the next CarveObstacles.
    obstacles[id.value].desc = desc;
    return id;
}

void RecastNavigationWorld::SetObstacle(NavObstacleId id, const NavObstacleDesc& desc)
{
    const auto found = obstacles.find(id.value);
    // An unchanged box would only rebuild its tiles as they are.
    if (found != obstacles.end() && found->second.desc != desc) {
        // Marks the tiles under the old box. The next CarveObstacles adds those under the new one,
        // and both are rebuilt in the same pass.
        Uncarve(found->second);
        found->second.desc = desc;
    }
}

void RecastNavigationWorld::SetObstacleEnabled(NavObstacleId id, bool enabled)
{
    const auto found = obstacles.find(id.value);
    if (found != obstacles.end()) {
        found->second.enabled = enabled;
        // Enabling needs nothing more, as CarveObstacles picks up enabled obstacles that are not
        // carved.
        if (!enabled) {
            Uncarve(found->second);
        }
    }
}

void RecastNavigationWorld::RemoveObstacle(NavObstacleId id)
{
    const auto found = obstacles.find(id.value);
    if (found != obstacles.end()) {
        // Has to come before the erase, because the obstacle holds the list of tiles it was cut
        // into.
        Uncarve(found->second);
        obstacles.erase(found);
    }
}

// Drops what ties the obstacles to a mesh that is being replaced or cleared. The obstacles stay,
// unmarked, so they are carved again into the next one.
void RecastNavigationWorld::ForgetCarving()
{
    for (auto& [id, obstacle] : obstacles) {
        obstacle.carved = false;
        obstacle.touched.clear();
    }
    carvedCount = 0;
    tilesToRebuild.clear();
}

// Cuts the obstacle into the mesh at the next rebuild, with the box and the tile layers the tile cache would record
// for it. Carved wider by the agent radius, so agents keep clear of the obstacle as they do of walls.
void RecastNavigationWorld::Carve(Obstacle& obstacle)
{
    const auto center = space::ToRecast(obstacle.desc.center);
    // Widened sideways only: half extents of (1, 1, 0.5) with an agent radius of 0.4 become (1.4,
    // 1, 0.9).
    const auto half = space::ToRecast(obstacle.desc.halfExtents + Vector3(agentRadius, 0.0F, agentRadius));
    const float yaw = space::ToRecastYaw(obstacle.desc.yawDegrees);
    dtTileCacheObstacle shape{};
    shape.type = DT_OBSTACLE_ORIENTED_BOX;
    std::copy_n(center.data(), 3, shape.orientedBox.center);
    std::copy_n(half.data(), 3, shape.orientedBox.halfExtents);
    // The turn as the tile cache keeps it: cos(yaw/2) sin(-yaw/2), and cos²(yaw/2) - 1/2.
    const float cosHalf = std::cos(0.5F * yaw);
    const float sinHalf = std::sin(-0.5F * yaw);
    // With no turn the pair is 0 and 0.5; for a quarter turn, a yaw of π/2, it is -0.5 and 0.
    shape.orientedBox.rotAux[0] = cosHalf * sinHalf;
    shape.orientedBox.rotAux[1] = cosHalf * cosHalf - 0.5F;
    float low[3];
    float high[3];
    // The cache is only asked what the box covers. The obstacle is not added to it; the box kept
    // below goes to the rebuild instead.
    current->cache->getObstacleBounds(&shape, low, high);
    std::array<dtCompressedTileRef, DT_MAX_TOUCHED_TILES> touched{};
    int touchedCount = 0;
    current->cache->queryTiles(low, high, touched.data(), &touchedCount, DT_MAX_TOUCHED_TILES);
    obstacle.box = shape.orientedBox;
    obstacle.touched.assign(touched.begin(), touched.begin() + touchedCount);
    tilesToRebuild.insert(obstacle.touched.begin(), obstacle.touched.end());
    obstacle.carved = true;
    ++carvedCount;
}

void RecastNavigationWorld::Uncarve(Obstacle& obstacle)
{
    // Makes a second call harmless; otherwise carvedCount would drop twice for one obstacle.
    if (!obstacle.carved) {
        return;
    }
    // Marked before the list is cleared. The rebuild collects boxes through these lists, so the
    // tiles come out without this one.
    tilesToRebuild.insert(obstacle.touched.begin(), obstacle.touched.end());
    obstacle.touched.clear();
    obstacle.carved = false;
    --carvedCount;
}

// Carves every enabled obstacle that is not cut yet, as many as the mesh takes, and rebuilds the tiles whose
// obstacles changed.
void RecastNavigationWorld::CarveObstacles()
{
    if (!current) {
        return;
    }
    for (auto& [id, obstacle] : obstacles) {
        // Obstacles over the limit wait: with room for 2 and 3 enabled, the third is carved once
        // another has been uncarved. The floor of 1 matches the one given to the tile cache.
        if (obstacle.enabled && !obstacle.carved && carvedCount < std::max(current->settings.maxObstacles, 1)) {
            Carve(obstacle);
        }
    }
    if (!tilesToRebuild.empty()) {
        RebuildCarvedTiles();
    }
}

// Each tile layer is rebuilt once with all the obstacles that touch it, the layers on worker threads; the main
// thread then replaces the layers' navigation tiles in tile order.
void RecastNavigationWorld::RebuildCarvedTiles()
{
    std::vector<TileRebuild> rebuilds(tilesToRebuild.size());
    std::transform(tilesToRebuild.begin(), tilesToRebuild.end(), rebuilds.begin(), [](dtCompressedTileRef ref) {
        TileRebuild rebuild;
        rebuild.ref = ref;
        return rebuild;
    });
    tilesToRebuild.clear();
    // Goes through all obstacles and not just the changed ones, because a layer is rebuilt from
    // its uncarved data and needs every box that touches it.
    for (const auto& [id, obstacle] : obstacles) {
        for (const dtCompressedTileRef ref : obstacle.touched) {
            // The binary search needs ascending references, the order in which the rebuilds were
            // copied from tilesToRebuild.
            const auto found = std::lower_bound(
                rebuilds.begin(), rebuilds.end(), ref,
                [](const TileRebuild& rebuild, dtCompressedTileRef wanted) { return rebuild.ref < wanted; });
            if (found != rebuilds.end() && found->ref == ref) {
                found->boxes.push_back(obstacle.box);
            }
        }
    }
    const dtTileCache& cache = *current->cache;
    const NavBuildSettings& settings = current->settings;
    std::atomic<std::size_t> nextToBuild{0};
    // Needs no lock: the counter gives each entry to one thread, which writes only there, and the
    // cache is only read.
    const auto work = [&] {
        for (std::size_t i = nextToBuild++; i < rebuilds.size(); i = nextToBuild++) {
            TileRebuild& rebuild = rebuilds[i];
            const dtCompressedTile* tile = cache.getTileByRef(rebuild.ref);
            rebuild.status = tile == nullptr ? Status::Error("navigation: an obstacle touches a tile that is gone")
                                             : RecastTileBuilder::BuildNavigationTile(
                                                   settings, tile->data, tile->dataSize, rebuild.boxes, rebuild.built);
        }
    };
    {
        // The braces matter: leaving them joins the helpers, so every result is complete before
        // the loop below reads it.
        std::vector<std::jthread> helpers;
        // Counts from 1 because the calling thread takes a share as well: 4 workers mean 3
        // helpers.
        for (int i = 1; i < WorkerCount(settings, static_cast<int>(rebuilds.size())); ++i) {
            helpers.emplace_back(work);
        }
        work();
    }
    for (TileRebuild& rebuild : rebuilds) {
        // A layer that failed keeps its old navigation tile. Getting past this check also means
        // the tile was found, so its header can be read below.
        if (!rebuild.status) {
            Log::Error(rebuild.status.message());
            continue;
        }
        // As the tile cache does: the layer's old tile goes, the rebuilt one (if any polygon is left) comes in.
        const dtTileCacheLayerHeader& header = *current->cache->getTileByRef(rebuild.ref)->header;
        // Removed before the new tile is added, because Detour refuses a tile where one already
        // lies. A layer wholly covered by obstacles has no new tile and leaves a gap.
        current->nav->removeTile(current->nav->getTileRefAt(header.tx, header.ty, header.tlayer), nullptr, nullptr);
        RecastTileLayer& built = rebuild.built;
        if (built.navData &&
            dtStatusSucceed(current->nav->addTile(built.navData.get(), built.navSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            static_cast<void>(built.navData.release()); // the navigation mesh owns it now
        }
    }
}

void RecastNavigationWorld::Update(float deltaTime)
{
    if (!current) {
        return;
    }
    // Done before the crowd moves, so agents steer by the obstacles as they are now, and done even
    // when no time passes.
    CarveObstacles();
    if (deltaTime <= 0.0F) {
        return;
    }
    current->crowd->update(deltaTime, nullptr);
    for (auto& [id, agent] : agents) {
        if (agent.crowdIndex >= 0) {
            AfterCrowdUpdate(agent, deltaTime);
        }
    }
}

} // namespace facility
