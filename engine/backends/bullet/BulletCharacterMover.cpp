/*
 * Moves an upright capsule by a requested motion and reports where it ends up, what it touched and
 * on which side. Move frees the capsule with Unstick, then Slide advances it by repeated sweeps
 * and hands each hit to Record, which fills the Pass that carries centre, flags and hits along. A
 * blocked walk is tried again as a lift, a walk and a Drop. The collision world is only queried,
 * so the caller has to apply the returned centre. The sweep, ray and contact callbacks all use the
 * same filter to choose what can block.
 */
#include "engine/backends/bullet/BulletCharacterMover.hpp"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cmath>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

namespace {

// The gap the capsule keeps from what it touches, so that the next sweep starts clear of it.
constexpr float contactGap = 0.005F;
constexpr int slideIterations = 5;
constexpr int unstickIterations = 4;

btVector3 Horizontal(const btVector3& v) { return {v.x(), 0.0F, v.z()}; }

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const BulletCharacterMover::Filter& filter, const btVector3& motionDirection)
        : accepts(filter), direction(motionDirection)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface we move along or away from does not block the move.
        if (normal.fuzzyZero() || normal.dot(direction) > -1e-4F) {
            // Returning the fraction unchanged leaves the search range as it was, so a surface
            // further along can still be found as the blocker.
            return m_closestHitFraction;
        }
        // Storing and returning the smaller fraction shortens the rest of the sweep, so the last
        // hit accepted is the nearest one.
        m_closestHitFraction = result.m_hitFraction;
        object = result.m_hitCollisionObject;
        point = result.m_hitPointLocal;
        hitNormal = normal.normalized();
        return result.m_hitFraction;
    }

    const BulletCharacterMover::Filter& accepts;
    btVector3 direction;
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 hitNormal{0, 0, 0};
};

struct SupportCallback : btCollisionWorld::ClosestRayResultCallback {
    SupportCallback(const BulletCharacterMover::Filter& filter, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), accepts(filter)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    const BulletCharacterMover::Filter& accepts;
};

// Keeps only the deepest overlap. Starting at -1e-4 means that resting contact and tiny overlaps
// cause no push. An overlap of 0.02 gives a push of 0.025, which clears the surface and leaves the
// contact gap.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject& probeObject, const BulletCharacterMover::Filter& filter)
        : probe(probeObject), accepts(filter)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        const float distance = point.getDistance();
        if (distance >= deepest) {
            return 0;
        }
        deepest = distance;
        // The normal on B points from B toward A.
        const btVector3 out = a->getCollisionObject() == &probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push = out * (contactGap - distance);
        return 0;
    }

    const btCollisionObject& probe;
    const BulletCharacterMover::Filter& accepts;
    float deepest = -1e-4F;
    btVector3 push{0, 0, 0};
};

} // namespace

// The world and the shape are held by reference and must outlive the mover. The small slack on the
// cosine lets a slope exactly at the limit count as walkable despite rounding: 45 degrees gives
// about 0.7070 rather than 0.7071.
BulletCharacterMover::BulletCharacterMover(btCollisionWorld& collisionWorld, const btConvexShape& capsuleShape,
                                           Filter filter, const Settings& moverSettings)
    : world(collisionWorld), capsule(capsuleShape), accepts(std::move(filter)), settings(moverSettings),
      walkableCos(std::cos(glm::radians(moverSettings.slopeLimit)) - 1e-4F)
{}

BulletCharacterMover::Outcome BulletCharacterMover::Move(const btVector3& center, const btVector3& motion) const
{
    const btVector3 start = Unstick(center);
    Pass direct{start, 0, false, {}};
    Slide(direct, motion);

    const btVector3 walk = Horizontal(motion);
    // A step is tried only for a walk that is not also rising, so a jump is never turned into a
    // step up.
    if (settings.stepOffset <= 0.0F || motion.y() > 0.0F || walk.fuzzyZero()) {
        return {direct.center, direct.flags, std::move(direct.hits)};
    }
    // Progress is measured along the walk: sliding back off an edge is no progress.
    const btVector3 heading = walk.normalized();
    const float walked = (direct.center - start).dot(heading);
    if (walked < walk.length() * 0.99F) {
        Pass lifted{start, 0, false, {}};
        Slide(lifted, {0.0F, settings.stepOffset, 0.0F});
        // A low ceiling can cut the lift short, so the drop is based on the height really gained.
        // With a rise of 0.3 and a fall of 0.1 it reaches down 0.405.
        const float rise = lifted.center.y() - start.y();
        Pass stepped{lifted.center, 0, false, {}};
        Slide(stepped, walk);
        Drop(stepped, rise + std::max(0.0F, -motion.y()) + contactGap);
        // Nothing higher than the step offset above the feet is stepped onto, not even by its edge.
        const float feet = start.y() - settings.halfSegment - settings.radius;
        const bool withinStep = stepped.groundHeight <= feet + settings.stepOffset + contactGap;
        // On success the stepped pass replaces the direct one whole, so the flags and hits of the
        // blocked attempt are not reported.
        if (stepped.landed && withinStep && (stepped.center - start).dot(heading) > walked + 1e-4F) {
            return {stepped.center, stepped.flags, std::move(stepped.hits)};
        }
    }
    return {direct.center, direct.flags, std::move(direct.hits)};
}

// Each round undoes the deepest overlap and tests again, since a push can lead into something
// else. After the last round the capsule may still overlap in a tight spot.
btVector3 BulletCharacterMover::Unstick(const btVector3& center) const
{
    btCollisionObject probe;
    // Bullet reads the shape only.
    probe.setCollisionShape(const_cast<btConvexShape*>(&capsule)); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    btVector3 position = center;
    for (int i = 0; i < unstickIterations; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        PenetrationCallback callback(probe, accepts);
        world.contactTest(&probe, callback);
        if (callback.push.fuzzyZero()) {
            break;
        }
        position += callback.push;
    }
    return position;
}

void BulletCharacterMover::Slide(Pass& pass, const btVector3& motion) const
{
    btVector3 remaining = motion;
    std::vector<btVector3> planes;
    for (int i = 0; i < slideIterations && remaining.length2() > 1e-12F; ++i) {
        const auto hit = Sweep(pass.center, remaining);
        if (!hit) {
            pass.center += remaining;
            return;
        }
        const float length = remaining.length();
        const btVector3 direction = remaining / length;
        // The gap is kept square to the surface, so along the motion it grows as the approach gets
        // shallower: at 60 degrees from the normal, 0.005 becomes 0.01. The lower bound keeps a
        // grazing hit from dividing by almost zero.
        const float approach = std::max(-direction.dot(hit->normal), 1e-3F);
        const float travel = std::max(0.0F, hit->fraction * length - contactGap / approach);
        pass.center += direction * travel;
        Record(pass, *hit);

        btVector3 left = direction * (length - travel);
        btVector3 normal = hit->normal;
        // Without dropping the downward part here, the projection below would turn gravity into a
        // creep downhill.
        if (Walkable(normal)) {
            // Standing ground takes the fall; the walk follows its slope.
            left.setY(std::max(0.0F, left.y()));
        } else if (normal.y() > 0.0F && left.y() >= 0.0F && !Horizontal(normal).fuzzyZero()) {
            // Too steep to climb: a wall.
            normal = Horizontal(normal).normalized();
        }
        // Removes the part that runs into the surface. A level (1, 0, 0) against the normal (-0.6,
        // 0.8, 0) becomes (0.64, 0.48, 0), which climbs the slope.
        left -= normal * left.dot(normal);
        // In a corner, sliding off the new surface can lead back into an earlier one. The motion
        // then follows the line both share, or stops if they are parallel.
        for (const btVector3& plane : planes) {
            if (left.dot(plane) < -1e-6F) {
                const btVector3 crease = plane.cross(normal);
                left = crease.fuzzyZero() ? btVector3(0, 0, 0) : crease.normalized() * crease.normalized().dot(left);
                break;
            }
        }
        planes.push_back(normal);
        remaining = left;
    }
}

// Without a hit the full distance is taken and the pass is not marked as landed, which makes Move
// discard a step that ends over a gap.
void BulletCharacterMover::Drop(Pass& pass, float distance) const
{
    const btVector3 down(0.0F, -distance, 0.0F);
    const auto hit = Sweep(pass.center, down);
    if (!hit) {
        pass.center += down;
        return;
    }
    const float approach = std::max(hit->normal.y(), 1e-3F);
    pass.center.setY(pass.center.y() - std::max(0.0F, hit->fraction * distance - contactGap / approach));
    Record(pass, *hit);
}

// The motion must not be zero, because its direction is normalised for the callback.
std::optional<BulletCharacterMover::SweepHit> BulletCharacterMover::Sweep(const btVector3& from,
                                                                          const btVector3& motion) const
{
    SweepCallback callback(accepts, motion.normalized());
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + motion);
    world.convexSweepTest(&capsule, start, end, callback);
    if (callback.object == nullptr) {
        return std::nullopt;
    }
    return SweepHit{callback.object, callback.m_closestHitFraction, callback.point, callback.hitNormal};
}

// Expects the centre already moved to the contact. Sides are told apart by the centres of the end
// spheres: with a half segment of 0.5 and the centre at height 2, a hit below 1.5 is ground and
// one above 2.5 is ceiling. Once landed, a pass stays landed, and an object met twice keeps its
// first point and normal.
void BulletCharacterMover::Record(Pass& pass, const SweepHit& hit) const
{
    const float below = pass.center.y() - settings.halfSegment;
    const float above = pass.center.y() + settings.halfSegment;
    if (hit.point.y() < below) {
        pass.flags |= CollisionBelow;
        pass.groundHeight = hit.point.y();
        pass.landed = pass.landed || Walkable(hit.normal) || SupportedAt(pass.center, hit.point);
    } else if (hit.point.y() > above) {
        pass.flags |= CollisionAbove;
    } else {
        pass.flags |= CollisionSides;
    }
    const bool known =
        std::any_of(pass.hits.begin(), pass.hits.end(), [&hit](const Hit& seen) { return seen.object == hit.object; });
    if (!known) {
        pass.hits.push_back({hit.object, hit.point, hit.normal});
    }
}

bool BulletCharacterMover::Walkable(const btVector3& normal) const { return normal.y() >= walkableCos; }

// The capsule's round bottom meets a step's edge at a steep angle; what counts is the ground just past the
// edge, which a slope too steep to walk does not give.
bool BulletCharacterMover::SupportedAt(const btVector3& center, const btVector3& point) const
{
    const btVector3 outward = Horizontal(point - center);
    if (outward.fuzzyZero()) {
        return false;
    }
    // The ray starts 0.02 beyond the contact and 0.05 above it and ends 0.1 below it, so a deeper
    // drop past the edge gives no support.
    const btVector3 from = point + outward.normalized() * 0.02F + btVector3(0.0F, 0.05F, 0.0F);
    const btVector3 to = from - btVector3(0.0F, 0.15F, 0.0F);
    SupportCallback callback(accepts, from, to);
    world.rayTest(from, to, callback);
    return callback.hasHit() && Walkable(callback.m_hitNormalWorld.normalized());
}

} // namespace facility
