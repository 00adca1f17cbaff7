#include "engine/services/nav/NavMeshSurface.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

namespace {

constexpr std::string_view walkableAidTag = "NAVWalkableTag";
constexpr std::string_view walkableAidPrefix = "NMSurface";

// Cells along a tile's side, and their height.
constexpr int TileCells = 64;
constexpr float CellHeight = 0.2F;

bool IsWalkableAid(const GameObject& object)
{
    return object.CompareTag(walkableAidTag) || object.name().starts_with(walkableAidPrefix);
}

} // namespace

const ComponentType& NavMeshSurface::StaticType()
{
    static const ComponentType type = ComponentType::Define<NavMeshSurface>("NavMeshSurface");
    return type;
}

void NavMeshSurface::VisitFields(FieldVisitor& fields)
{
    fields.Field("collectObjects", collectObjects);
    fields.Field("layerMask", layerMask);
    fields.Field("agentRadius", agentRadius);
    fields.Field("agentHeight", agentHeight);
    fields.Field("agentClimb", agentClimb);
    fields.Field("agentSlope", agentSlope);
}

Status NavMeshSurface::BuildNavMesh()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr) {
        return Status::Error("NavMeshSurface " + name() + ": this engine has no navigation");
    }
    Collect();
    return module->RebuildNavigation(Settings(), true);
}

void NavMeshSurface::RemoveData()
{
    if (!hasData()) {
        return;
    }
    data = {};
    if (PhysicsModule* module = scenes().services().Find<PhysicsModule>(); module != nullptr && isActiveAndEnabled()) {
        module->RebuildNavigation(Settings(), false);
    }
}

void NavMeshSurface::OnEnable()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr) {
        return;
    }
    module->Register(*this);
    if (hasData()) {
        module->RebuildNavigation(Settings(), false);
    }
}

void NavMeshSurface::OnDisable()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr) {
        return;
    }
    module->Unregister(*this);
    if (hasData()) {
        module->RebuildNavigation(Settings(), false);
    }
}

NavBuildSettings NavMeshSurface::Settings() const
{
    NavBuildSettings settings;
    // Cells as wide as the agent's radius and 0.2 tall: the player's radius, climb and height are whole cells, so
    // the mesh keeps exactly the clearance the agent asks for, and the level's build costs a quarter of what cells
    // of half the radius cost. Tiles of 64 cells are 25.6 units for the player's 0.4, a little over a facility
    // cell of 20.5, so each tile holds about one room.
    settings.cellSize = agentRadius;
    settings.cellHeight = CellHeight;
    settings.tileSize = TileCells;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentClimb;
    settings.agentMaxSlope = agentSlope;
    return settings;
}

void NavMeshSurface::Collect()
{
    data = {};
    const std::vector<Collider*> colliders = collectObjects == WholeScene
                                                 ? scenes().FindObjectsOfType<Collider>()
                                                 : gameObject().GetComponentsInChildren<Collider>();
    const auto mask = static_cast<std::uint32_t>(layerMask);
    for (const Collider* collider : colliders) {
        const GameObject& object = collider->gameObject();
        const bool onMask = (mask & (1U << static_cast<unsigned>(object.layer()))) != 0;
        if (!collider->isActiveAndEnabled() || !onMask || (collider->isTrigger() && !IsWalkableAid(object))) {
            continue;
        }
        collider->AddNavGeometry(data);
    }
}

} // namespace facility
