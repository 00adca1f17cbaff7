#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/physics/Physics.hpp"

namespace facility {

class CharacterController;
class Transform;

// The VYR-173 entity's steering on its character controller, without the navigation mesh: every physics step it
// slides a fixed distance toward its target, and when a short ray ahead meets an obstacle it slides along the
// obstacle until a line to the target is clear again. Others switch it off to hold the entity.
class VYR173Mover final : public Behaviour {
    FACILITY_COMPONENT(VYR173Mover)

    // The horizontal mask applied to every step.
    static constexpr Vector3 XZ{1.0F, 0.0F, 1.0F};

    // The layers its rays and line test see, by name.
    std::vector<std::string> layer{"Default"};
    // The target it slides toward; none means stand still.
    Handle<Transform> Destino;
    float speed = 0.5F; // the distance of one physics step
    Handle<CharacterController> controller;
    float margenColision = 3.0F; // how far every ray looks ahead
    Vector3 direccionBloqueo{0.0F};
    Vector3 direccionEscape{0.0F};
    bool bloqueado = false;
    Physics::RaycastHit hit;

    void VisitFields(FieldVisitor& fields) override;

    // The direction of the next step toward the target.
    Vector3 RayPath(const Transform& target);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    [[nodiscard]] LayerMask Mask() const;
    [[nodiscard]] std::optional<Physics::RaycastHit> Ray(const Vector3& origin, const Vector3& direction) const;
};

} // namespace facility
