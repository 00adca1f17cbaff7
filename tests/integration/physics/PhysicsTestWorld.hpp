#pragma once

#include <memory>

#include "engine/backends/bullet/BulletPhysics.hpp"

namespace facility::test {

// A physics world over Bullet with helpers that build the few boxes a test needs.
struct PhysicsTestWorld {
    std::unique_ptr<PhysicsWorld> world = CreateBulletPhysicsWorld();

    ColliderId Box(const Vector3& center, const Vector3& size, const Quaternion& rotation = IdentityRotation(),
                   int layer = 0, bool isTrigger = false)
    {
        ColliderDesc desc;
        desc.shape.size = size;
        desc.pose.position = center;
        desc.pose.rotation = rotation;
        desc.layer = layer;
        desc.isTrigger = isTrigger;
        desc.userValue = 1000 + count++;
        return world->CreateCollider(desc);
    }

    ColliderId Trigger(const Vector3& center, const Vector3& size, int layer = 0)
    {
        return Box(center, size, IdentityRotation(), layer, true);
    }

    ColliderId Sphere(const Vector3& center, float radius, int layer = 0)
    {
        ColliderDesc desc;
        desc.shape.shape = ColliderShape::Sphere;
        desc.shape.radius = radius;
        desc.pose.position = center;
        desc.layer = layer;
        desc.userValue = 1000 + count++;
        return world->CreateCollider(desc);
    }

    // A floor whose top is at y = 0.
    ColliderId Floor(float size = 40.0F) { return Box({0.0F, -0.5F, 0.0F}, {size, 1.0F, size}); }

    // A ramp rising along +z from `foot` (the middle of its lower edge, on the floor) at `degrees`.
    ColliderId Ramp(const Vector3& foot, float degrees, float length, float width = 4.0F)
    {
        const float thickness = 0.2F;
        const Quaternion tilt = Euler(-degrees, 0.0F, 0.0F);
        const Vector3 center = foot + tilt * Vector3(0.0F, -thickness * 0.5F, length * 0.5F);
        return Box(center, {width, thickness, length}, tilt);
    }

    // A body carrying one box collider.
    std::pair<BodyId, ColliderId> BodyBox(const Vector3& center, const Vector3& size, const BodySettings& settings,
                                          int layer = 0)
    {
        const BodyId body = world->CreateBody(settings, {center, IdentityRotation(), Vector3(1.0F)});
        const ColliderId collider = Box(center, size, IdentityRotation(), layer);
        world->AttachCollider(collider, body);
        return {body, collider};
    }

    int count = 0;
};

} // namespace facility::test
