#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace facility {

// The character controller's movement: an upright capsule swept and slid over the world's convex sweeps.
// Each move first pushes the capsule out of anything it overlaps, then slides it along what it meets for a few
// iterations; a blocked walk tries again lifted by the step offset and keeps that try only when it lands on
// walkable ground further along. Surfaces steeper than the slope limit act as walls when walked into.
class BulletCharacterMover {
public:
    using Filter = std::function<bool(const btCollisionObject*)>;

    struct Settings {
        float slopeLimit = 45.0F;
        float stepOffset = 0.3F;
        // Half the distance between the centres of the capsule's end spheres.
        float halfSegment = 0.5F;
        float radius = 0.5F;
    };

    struct Hit {
        const btCollisionObject* object = nullptr;
        btVector3 point;
        btVector3 normal;
    };

    struct Outcome {
        btVector3 center;
        std::uint32_t flags = 0;
        std::vector<Hit> hits;
    };

    BulletCharacterMover(btCollisionWorld& world, const btConvexShape& capsule, Filter accepts,
                         const Settings& settings);

    [[nodiscard]] Outcome Move(const btVector3& center, const btVector3& motion) const;
    [[nodiscard]] btVector3 Unstick(const btVector3& center) const;

private:
    struct SweepHit {
        const btCollisionObject* object = nullptr;
        float fraction = 1.0F;
        btVector3 point;
        btVector3 normal;
    };

    struct Pass {
        btVector3 center;
        std::uint32_t flags = 0;
        bool landed = false;
        std::vector<Hit> hits;
        float groundHeight = 0.0F;
    };

    void Slide(Pass& pass, const btVector3& motion) const;
    void Drop(Pass& pass, float distance) const;
    [[nodiscard]] std::optional<SweepHit> Sweep(const btVector3& from, const btVector3& motion) const;
    void Record(Pass& pass, const SweepHit& hit) const;
    [[nodiscard]] bool Walkable(const btVector3& normal) const;
    [[nodiscard]] bool SupportedAt(const btVector3& center, const btVector3& point) const;

    btCollisionWorld& world;
    const btConvexShape& capsule;
    Filter accepts;
    Settings settings;
    float walkableCos;
};

} // namespace facility
