/*
 * Keeps one box in the navigation world in step with the component. Enabling, disabling and
 * SetCarving all lead to Apply, which adds the box when it is first wanted and from then on only
 * switches it on or off; SyncPose sends later moves, and OnDestroy alone removes it.
 */
#include "engine/services/nav/NavMeshObstacle.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavigationWorld.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

const ComponentType& NavMeshObstacle::StaticType()
{
    static const ComponentType type = ComponentType::Define<NavMeshObstacle>("NavMeshObstacle");
    return type;
}

void NavMeshObstacle::SetCenter(const Vector3& value)
{
    centerValue = value;
    // Drops the marked pose, so the next SyncPose sends the new box though the transform has not
    // moved.
    poseWatch.Reset();
}

void NavMeshObstacle::SetSize(const Vector3& value)
{
    sizeValue = value;
    poseWatch.Reset();
}

void NavMeshObstacle::SetCarving(bool value)
{
    carvingFlag = value;
    Apply();
}

void NavMeshObstacle::VisitFields(FieldVisitor& fields)
{
    fields.Field("center", centerValue);
    fields.Field("size", sizeValue);
    fields.Field("carving", carvingFlag);
}

void NavMeshObstacle::SyncPose(NavigationWorld& world)
{
    if (!obstacle || !poseWatch.Changed(transform())) {
        return;
    }
    poseWatch.Mark(transform());
    world.SetObstacle(obstacle, Desc());
}

void NavMeshObstacle::OnDestroy()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr || !obstacle) {
        return;
    }
    module->navigationWorld().RemoveObstacle(obstacle);
    module->Unregister(*this);
    obstacle = {};
}

NavObstacleDesc NavMeshObstacle::Desc() const
{
    // The absolute value allows for mirrored objects: size 2 at scale -3 gives -6, then 6, then a
    // half extent of 3. Of the rotation only the yaw is passed on.
    return {transform().TransformPoint(centerValue), glm::abs(sizeValue * transform().lossyScale()) * 0.5F,
            transform().eulerAngles().y};
}

void NavMeshObstacle::Apply()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr) {
        return;
    }
    NavigationWorld& world = module->navigationWorld();
    const bool wanted = carvingFlag && isActiveAndEnabled() && !IsPendingDestroy();
    if (!obstacle) {
        if (!wanted) {
            return;
        }
        obstacle = world.AddObstacle(Desc());
        poseWatch.Mark(transform());
        module->Register(*this);
        return;
    }
    if (wanted) {
        // Brings the box up to date before it carves again, as the object may have moved while it
        // was off.
        SyncPose(world);
    }
    world.SetObstacleEnabled(obstacle, wanted);
}

} // namespace facility
