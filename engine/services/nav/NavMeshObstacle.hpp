#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/nav/NavTypes.hpp"
#include "engine/services/physics/PoseWatch.hpp"

namespace facility {

class NavigationWorld;

// A box in the object's local space (`center`, `size`, scaled with the object and turned by its yaw) that cuts
// its shape out of the navigation mesh while enabled and `carving`: a closed door.
class NavMeshObstacle final : public Behaviour {
    FACILITY_COMPONENT(NavMeshObstacle)

    [[nodiscard]] Vector3 center() const { return centerValue; }
    void SetCenter(const Vector3& value);
    [[nodiscard]] Vector3 size() const { return sizeValue; }
    void SetSize(const Vector3& value);
    [[nodiscard]] bool carving() const { return carvingFlag; }
    void SetCarving(bool value);

    void VisitFields(FieldVisitor& fields) override;

    // Engine side: follows its transform when it moved.
    void SyncPose(NavigationWorld& world);

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }
    void OnDestroy() override;

private:
    [[nodiscard]] NavObstacleDesc Desc() const;
    // Puts the obstacle in the world, or takes it out, as the component's state says.
    void Apply();

    Vector3 centerValue = Vec3::zero;
    Vector3 sizeValue = Vec3::one;
    bool carvingFlag = true;
    NavObstacleId obstacle;
    PoseWatch poseWatch;
};

} // namespace facility
