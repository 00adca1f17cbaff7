#include "engine/backends/bullet/BulletPhysicsWorld.hpp"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/bullet/BulletCharacterMover.hpp"
#include "engine/backends/bullet/BulletConvert.hpp"
#include "engine/backends/bullet/BulletFilteringDispatcher.hpp"
#include "engine/backends/bullet/BulletPairFilter.hpp"
#include "engine/backends/bullet/BulletPhysics.hpp"

namespace facility {

struct BulletPhysicsWorld::Controller {
    ControllerId id;
    ControllerSettings settings;
    ColliderId collider;
    Vector3 position{0.0F};
    bool enabled = true;
    bool grounded = false;
};

std::unique_ptr<PhysicsWorld> CreateBulletPhysicsWorld() { return std::make_unique<BulletPhysicsWorld>(); }

BulletPhysicsWorld::BulletPhysicsWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<BulletFilteringDispatcher>(configuration.get(), *this)),
      broadphase(std::make_unique<BulletBroadphase>()), solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter(std::make_unique<BulletPairFilter>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())),
      queries(*world)
{
    layerMasks.fill(AllLayers);
    world->setGravity(gravity);
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
}

BulletPhysicsWorld::~BulletPhysicsWorld()
{
    for (auto& [id, body] : bodies) {
        if (body->inWorld) {
            world->removeRigidBody(body->rigid.get());
        }
    }
    for (auto& [id, collider] : colliders) {
        Remove(*collider);
    }
}

// ----- meshes

Result<PhysicsMeshId> BulletPhysicsWorld::CreateMesh(const PhysicsMeshData& data)
{
    const std::size_t vertexCount = data.vertices.size();
    for (const Vector3& v : data.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return Result<PhysicsMeshId>::Error("physics mesh: a vertex is not finite");
        }
    }
    auto mesh = std::make_shared<Mesh>();
    for (const auto& subMesh : data.subMeshes) {
        if (subMesh.size() % 3 != 0) {
            return Result<PhysicsMeshId>::Error("physics mesh: a sub-mesh index count is not a multiple of 3");
        }
        mesh->subMeshStarts.push_back(static_cast<int>(mesh->indices.size() / 3));
        for (const std::uint32_t index : subMesh) {
            if (index >= vertexCount) {
                return Result<PhysicsMeshId>::Error("physics mesh: an index is past the last vertex");
            }
            mesh->indices.push_back(static_cast<int>(index));
        }
    }
    if (mesh->indices.empty()) {
        return Result<PhysicsMeshId>::Error("physics mesh: no triangles");
    }
    for (const Vector3& v : data.vertices) {
        const auto a = space::ToBullet(v);
        mesh->vertices.insert(mesh->vertices.end(), a.begin(), a.end());
    }
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true, true);
    const PhysicsMeshId id{nextId++};
    meshes.emplace(id.value, std::move(mesh));
    return id;
}

void BulletPhysicsWorld::DestroyMesh(PhysicsMeshId mesh) { meshes.erase(mesh.value); }

// ----- colliders

BulletPhysicsWorld::Collider* BulletPhysicsWorld::Find(ColliderId id) const
{
    const auto found = colliders.find(id.value);
    return found == colliders.end() ? nullptr : found->second.get();
}

BulletPhysicsWorld::Body* BulletPhysicsWorld::Find(BodyId id) const
{
    const auto found = bodies.find(id.value);
    return found == bodies.end() ? nullptr : found->second.get();
}

BulletPhysicsWorld::Controller* BulletPhysicsWorld::Find(ControllerId id) const
{
    const auto found = controllers.find(id.value);
    return found == controllers.end() ? nullptr : found->second.get();
}

ColliderId BulletPhysicsWorld::CreateCollider(const ColliderDesc& desc) { return AddCollider(desc, {}); }

ColliderId BulletPhysicsWorld::AddCollider(const ColliderDesc& desc, ControllerId controller)
{
    auto collider = std::make_unique<Collider>();
    collider->id = ColliderId{nextId++};
    collider->desc = desc;
    collider->desc.layer = std::clamp(desc.layer, 0, LayerCount - 1);
    collider->controller = controller;
    collider->object.setUserIndex(BulletKindCollider);
    collider->object.setUserPointer(collider.get());
    BuildShape(*collider);
    PlaceCollider(*collider);
    Insert(*collider);
    const ColliderId id = collider->id;
    if (collider->desc.isTrigger) {
        triggers.Watch(id, collider->inWorld);
    }
    colliders.emplace(id.value, std::move(collider));
    return id;
}

void BulletPhysicsWorld::BuildShape(Collider& collider)
{
    const ColliderShapeDesc& desc = collider.desc.shape;
    const btVector3 scale = BulletAbs(collider.desc.pose.scale);
    const auto found = meshes.find(desc.mesh.value);
    collider.mesh = found == meshes.end() ? nullptr : found->second;
    std::unique_ptr<btCollisionShape> shape;
    switch (desc.shape) {
    case ColliderShape::Box: {
        const btVector3 half = (ToBt(desc.size) * scale * 0.5F).absolute();
        auto box = std::make_unique<btBoxShape>(AtLeastSmallest(half));
        box->setMargin(bulletConvexMargin);
        shape = std::move(box);
        break;
    }
    case ColliderShape::Sphere:
        shape = std::make_unique<btSphereShape>(std::max(desc.radius * scale[scale.maxAxis()], bulletSmallestExtent));
        break;
    case ColliderShape::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(desc.radius * radial, bulletSmallestExtent);
        const float straight = std::max(desc.height * scale[axis] - 2.0F * radius, 0.0F);
        if (axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(radius, straight);
        } else if (axis == 2) {
            shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
        } else {
            shape = std::make_unique<btCapsuleShape>(radius, straight);
        }
        break;
    }
    case ColliderShape::Mesh:
    case ColliderShape::ConvexMesh:
        if (!collider.mesh) {
            // A mesh collider without its mesh stays in place as a speck, so queries never meet a null shape.
            shape = std::make_unique<btSphereShape>(bulletSmallestExtent);
        } else if (desc.shape == ColliderShape::Mesh) {
            shape = std::make_unique<btScaledBvhTriangleMeshShape>(collider.mesh->shape.get(), scale);
        } else {
            auto hull = std::make_unique<btConvexHullShape>(collider.mesh->vertices.data(),
                                                            static_cast<int>(collider.mesh->vertices.size() / 3),
                                                            static_cast<int>(3 * sizeof(btScalar)));
            hull->setLocalScaling(scale);
            hull->setMargin(bulletConvexMargin);
            shape = std::move(hull);
        }
        break;
    }
    collider.object.setCollisionShape(shape.get());
    collider.shape = std::move(shape);
    int flags = collider.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.desc.isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    collider.object.setCollisionFlags(flags);
    // Colliders move only when told to; their bounds are refreshed then, not on every step.
    collider.object.forceActivationState(ISLAND_SLEEPING);
}

void BulletPhysicsWorld::PlaceCollider(Collider& collider)
{
    const PhysicsPose& pose = collider.desc.pose;
    const btTransform offset(btQuaternion::getIdentity(), ToBt(collider.desc.shape.center * pose.scale));
    collider.object.setWorldTransform(ToBt(pose.position, pose.rotation) * offset);
    if (collider.inWorld) {
        world->updateSingleAabb(&collider.object);
    }
}

void BulletPhysicsWorld::Insert(Collider& collider)
{
    if (collider.inWorld || !collider.desc.enabled) {
        return;
    }
    world->addCollisionObject(&collider.object);
    collider.inWorld = true;
    triggers.Entered(collider.id);
}

void BulletPhysicsWorld::Remove(Collider& collider)
{
    if (!collider.inWorld) {
        return;
    }
    world->removeCollisionObject(&collider.object);
    collider.inWorld = false;
    triggers.Left(collider.id);
}

// Bullet decides pairing once per pair; a collider whose role changed starts over with fresh pairs.
void BulletPhysicsWorld::Reinsert(Collider& collider)
{
    Remove(collider);
    Insert(collider);
}

void BulletPhysicsWorld::DestroyCollider(ColliderId id)
{
    Collider* collider = Find(id);
    if (collider == nullptr || collider->controller) {
        return;
    }
    Detach(*collider);
    Remove(*collider);
    triggers.Drop(id);
    std::erase_if(ignoredPairs, [id](const auto& pair) { return pair.first == id.value || pair.second == id.value; });
    colliders.erase(id.value);
}

void BulletPhysicsWorld::SetColliderShape(ColliderId id, const ColliderShapeDesc& shape)
{
    Collider* collider = Find(id);
    if (collider == nullptr) {
        return;
    }
    Remove(*collider);
    collider->desc.shape = shape;
    BuildShape(*collider);
    PlaceCollider(*collider);
    Insert(*collider);
    if (Body* body = Find(collider->body)) {
        RebuildBody(*body);
    }
}

void BulletPhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose)
{
    Collider* collider = Find(id);
    if (collider == nullptr) {
        return;
    }
    const bool rescaled = pose.scale != collider->desc.pose.scale;
    collider->desc.pose = pose;
    if (rescaled) {
        SetColliderShape(id, collider->desc.shape);
        return;
    }
    PlaceCollider(*collider);
    Body* body = Find(collider->body);
    if (body == nullptr) {
        return;
    }
    const btTransform local = body->rigid->getWorldTransform().inverse() * collider->object.getWorldTransform();
    const bool moved = !(local.getOrigin() - collider->localToBody.getOrigin()).fuzzyZero() ||
                       std::abs(std::abs(local.getRotation().dot(collider->localToBody.getRotation())) - 1.0F) > 1e-6F;
    if (moved) {
        collider->localToBody = local;
        RebuildBody(*body);
    }
}

void BulletPhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled)
{
    Collider* collider = Find(id);
    if (collider == nullptr || collider->desc.enabled == enabled) {
        return;
    }
    collider->desc.enabled = enabled;
    if (enabled) {
        PlaceCollider(*collider);
        Insert(*collider);
    } else {
        Remove(*collider);
        triggers.Forget(id);
    }
    if (Body* body = Find(collider->body)) {
        RebuildBody(*body);
    }
}

void BulletPhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger)
{
    Collider* collider = Find(id);
    if (collider == nullptr || collider->desc.isTrigger == isTrigger || collider->controller) {
        return;
    }
    collider->desc.isTrigger = isTrigger;
    if (isTrigger) {
        triggers.Watch(id, collider->inWorld);
    }
    collider->object.setCollisionFlags(collider->object.getCollisionFlags() ^
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Reinsert(*collider);
    if (Body* body = Find(collider->body)) {
        RebuildBody(*body);
    }
}

void BulletPhysicsWorld::SetColliderLayer(ColliderId id, int layer)
{
    if (Collider* collider = Find(id)) {
        collider->desc.layer = std::clamp(layer, 0, LayerCount - 1);
    }
}

void BulletPhysicsWorld::AttachCollider(ColliderId id, BodyId bodyId)
{
    Collider* collider = Find(id);
    if (collider == nullptr || collider->controller || collider->body == bodyId) {
        return;
    }
    Detach(*collider);
    Body* body = Find(bodyId);
    if (body == nullptr) {
        return;
    }
    collider->body = bodyId;
    collider->localToBody = body->rigid->getWorldTransform().inverse() * collider->object.getWorldTransform();
    body->colliders.push_back(id);
    Reinsert(*collider);
    RebuildBody(*body);
}

void BulletPhysicsWorld::Detach(Collider& collider)
{
    Body* body = Find(collider.body);
    collider.body = {};
    if (body == nullptr) {
        return;
    }
    std::erase(body->colliders, collider.id);
    Reinsert(collider);
    RebuildBody(*body);
}

PhysicsBounds BulletPhysicsWorld::ColliderBounds(ColliderId id) const
{
    const Collider* collider = Find(id);
    if (collider == nullptr) {
        return {};
    }
    btVector3 min;
    btVector3 max;
    collider->shape->getAabb(collider->object.getWorldTransform(), min, max);
    return {FromBt(min), FromBt(max)};
}

// ----- layers and pairs

void BulletPhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide)
{
    const int a = std::clamp(layerA, 0, LayerCount - 1);
    const int b = std::clamp(layerB, 0, LayerCount - 1);
    if (collide) {
        layerMasks[a] |= 1U << b;
        layerMasks[b] |= 1U << a;
    } else {
        layerMasks[a] &= ~(1U << b);
        layerMasks[b] &= ~(1U << a);
    }
}

bool BulletPhysicsWorld::LayersCollide(int layerA, int layerB) const
{
    const int a = std::clamp(layerA, 0, LayerCount - 1);
    const int b = std::clamp(layerB, 0, LayerCount - 1);
    return (layerMasks[a] & (1U << b)) != 0;
}

void BulletPhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore)
{
    if (Find(a) == nullptr || Find(b) == nullptr || a == b) {
        return;
    }
    const auto key = std::minmax(a.value, b.value);
    if (ignore) {
        ignoredPairs.insert(key);
    } else {
        ignoredPairs.erase(key);
    }
}

bool BulletPhysicsWorld::Ignored(ColliderId a, ColliderId b) const
{
    return !ignoredPairs.empty() && ignoredPairs.contains(std::minmax(a.value, b.value));
}

bool BulletPhysicsWorld::SolidPair(const Collider& a, const Collider& b) const
{
    return a.inWorld && b.inWorld && !a.desc.isTrigger && !b.desc.isTrigger &&
           LayersCollide(a.desc.layer, b.desc.layer) && !Ignored(a.id, b.id);
}

bool BulletPhysicsWorld::MayPair(const btCollisionObject& a, const btCollisionObject& b)
{
    const auto standsAlone = [](const btCollisionObject& object) {
        const Collider* collider = AsCollider(object);
        return collider == nullptr || (!collider->desc.isTrigger && !collider->body);
    };
    const bool bothColliders = AsCollider(a) != nullptr && AsCollider(b) != nullptr;
    return !bothColliders && standsAlone(a) && standsAlone(b);
}

bool BulletPhysicsWorld::PairCollides(const btCollisionObject& a, const btCollisionObject& b) const
{
    if (!MayPair(a, b)) {
        return false;
    }
    const Body* first = AsBody(a) != nullptr ? AsBody(a) : AsBody(b);
    const btCollisionObject& second = AsBody(a) != nullptr ? b : a;
    const auto touchesSecond = [this, &second](const Collider& solid) {
        if (const Collider* collider = AsCollider(second)) {
            return SolidPair(solid, *collider);
        }
        for (const ColliderId id : AsBody(second)->colliders) {
            const Collider* other = Find(id);
            if (other != nullptr && SolidPair(solid, *other)) {
                return true;
            }
        }
        return false;
    };
    for (const ColliderId id : first->colliders) {
        const Collider* solid = Find(id);
        if (solid != nullptr && touchesSecond(*solid)) {
            return true;
        }
    }
    return false;
}

// ----- bodies

BodyId BulletPhysicsWorld::CreateBody(const BodySettings& settings, const PhysicsPose& pose)
{
    auto body = std::make_unique<Body>();
    body->id = BodyId{nextId++};
    body->settings = settings;
    btRigidBody::btRigidBodyConstructionInfo info(0.0F, nullptr, &body->compound);
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserIndex(BulletKindBody);
    body->rigid->setUserPointer(body.get());
    body->rigid->setWorldTransform(ToBt(pose.position, pose.rotation));
    body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
    const BodyId id = body->id;
    RebuildBody(*body);
    bodies.emplace(id.value, std::move(body));
    return id;
}

void BulletPhysicsWorld::DestroyBody(BodyId id)
{
    Body* body = Find(id);
    if (body == nullptr) {
        return;
    }
    for (const ColliderId colliderId : std::vector<ColliderId>(body->colliders)) {
        if (Collider* collider = Find(colliderId)) {
            Detach(*collider);
        }
    }
    if (body->inWorld) {
        world->removeRigidBody(body->rigid.get());
    }
    bodies.erase(id.value);
}

void BulletPhysicsWorld::RebuildBody(Body& body)
{
    btRigidBody& rigid = *body.rigid;
    if (body.inWorld) {
        world->removeRigidBody(&rigid);
        body.inWorld = false;
    }
    while (body.compound.getNumChildShapes() > 0) {
        body.compound.removeChildShapeByIndex(body.compound.getNumChildShapes() - 1);
    }
    for (const ColliderId id : body.colliders) {
        const Collider* collider = Find(id);
        if (collider != nullptr && collider->desc.enabled && !collider->desc.isTrigger) {
            body.compound.addChildShape(collider->localToBody, collider->shape.get());
        }
    }
    const BodySettings& settings = body.settings;
    if (settings.isKinematic) {
        rigid.setMassProps(0.0F, btVector3(0, 0, 0));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(settings.mass, 1e-4F);
        btVector3 inertia(0, 0, 0);
        if (body.compound.getNumChildShapes() > 0) {
            body.compound.calculateLocalInertia(mass, inertia);
        }
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ACTIVE_TAG);
        }
    }
    rigid.updateInertiaTensor();
    if (settings.useGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(gravity);
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    const float linear = settings.freezePosition ? 0.0F : 1.0F;
    const float angular = settings.freezeRotation ? 0.0F : 1.0F;
    rigid.setLinearFactor(btVector3(linear, linear, linear));
    rigid.setAngularFactor(btVector3(angular, angular, angular));
    rigid.setDamping(std::clamp(settings.drag, 0.0F, 1.0F), std::clamp(settings.angularDrag, 0.0F, 1.0F));
    if (settings.continuous && body.compound.getNumChildShapes() > 0) {
        btVector3 center;
        float radius = 0.0F;
        body.compound.getBoundingSphere(center, radius);
        rigid.setCcdMotionThreshold(radius * 0.5F);
        rigid.setCcdSweptSphereRadius(radius * 0.2F);
    } else {
        rigid.setCcdMotionThreshold(0.0F);
    }
    // A body without solid colliders has nothing to collide with; it waits outside the world.
    if (body.compound.getNumChildShapes() > 0) {
        world->addRigidBody(&rigid);
        body.inWorld = true;
    }
}

void BulletPhysicsWorld::FollowBody(const Body& body)
{
    const btTransform& transform = body.rigid->getWorldTransform();
    for (const ColliderId id : body.colliders) {
        Collider* collider = Find(id);
        if (collider == nullptr) {
            continue;
        }
        collider->object.setWorldTransform(transform * collider->localToBody);
        if (collider->inWorld) {
            world->updateSingleAabb(&collider->object);
        }
    }
}

void BulletPhysicsWorld::SetBodySettings(BodyId id, const BodySettings& settings)
{
    if (Body* body = Find(id)) {
        body->settings = settings;
        RebuildBody(*body);
    }
}

void BulletPhysicsWorld::SetBodyPose(BodyId id, const Vector3& position, const Quaternion& rotation)
{
    Body* body = Find(id);
    if (body == nullptr) {
        return;
    }
    btRigidBody& rigid = *body->rigid;
    rigid.setWorldTransform(ToBt(position, rotation));
    // A kinematic body keeps its previous pose, so the next step gives it the velocity of the move.
    if (!body->settings.isKinematic) {
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.activate(true);
    }
    if (body->inWorld) {
        world->updateSingleAabb(&rigid);
    }
    FollowBody(*body);
}

void BulletPhysicsWorld::SetBodyVelocity(BodyId id, const Vector3& velocity)
{
    if (Body* body = Find(id); body != nullptr && !body->settings.isKinematic) {
        body->rigid->setLinearVelocity(ToBt(velocity));
        body->rigid->activate(true);
    }
}

void BulletPhysicsWorld::AddImpulseAtPosition(BodyId id, const Vector3& impulse, const Vector3& point)
{
    Body* body = Find(id);
    if (body == nullptr || body->settings.isKinematic) {
        return;
    }
    btRigidBody& rigid = *body->rigid;
    rigid.applyImpulse(ToBt(impulse), ToBt(point) - rigid.getCenterOfMassPosition());
    rigid.activate(true);
}

void BulletPhysicsWorld::SleepBody(BodyId id)
{
    if (Body* body = Find(id); body != nullptr && !body->settings.isKinematic) {
        body->rigid->setLinearVelocity(btVector3(0, 0, 0));
        body->rigid->setAngularVelocity(btVector3(0, 0, 0));
        body->rigid->setActivationState(ISLAND_SLEEPING);
    }
}

void BulletPhysicsWorld::WakeBody(BodyId id)
{
    if (Body* body = Find(id); body != nullptr && !body->settings.isKinematic) {
        body->rigid->activate(true);
    }
}

BodyState BulletPhysicsWorld::GetBodyState(BodyId id) const
{
    const Body* body = Find(id);
    if (body == nullptr) {
        return {};
    }
    const btRigidBody& rigid = *body->rigid;
    const btTransform& transform = rigid.getWorldTransform();
    return {FromBt(transform.getOrigin()), FromBt(transform.getRotation()), FromBt(rigid.getLinearVelocity()),
            FromBt(rigid.getAngularVelocity()), !body->settings.isKinematic && !rigid.isActive()};
}

// ----- character controllers

ControllerId BulletPhysicsWorld::CreateController(const ControllerSettings& settings, const Vector3& position)
{
    auto controller = std::make_unique<Controller>();
    controller->id = ControllerId{nextId++};
    controller->settings = settings;
    controller->position = position;
    ColliderDesc desc;
    desc.shape.shape = ColliderShape::Capsule;
    desc.shape.center = settings.center;
    desc.shape.radius = settings.radius;
    desc.shape.height = settings.height;
    desc.pose.position = position;
    desc.layer = settings.layer;
    desc.userValue = settings.userValue;
    controller->collider = AddCollider(desc, controller->id);
    const ControllerId id = controller->id;
    controllers.emplace(id.value, std::move(controller));
    return id;
}

void BulletPhysicsWorld::DestroyController(ControllerId id)
{
    Controller* controller = Find(id);
    if (controller == nullptr) {
        return;
    }
    if (Collider* collider = Find(controller->collider)) {
        collider->controller = {};
        DestroyCollider(collider->id);
    }
    controllers.erase(id.value);
}

void BulletPhysicsWorld::SetControllerSettings(ControllerId id, const ControllerSettings& settings)
{
    Controller* controller = Find(id);
    if (controller == nullptr) {
        return;
    }
    controller->settings = settings;
    Collider* collider = Find(controller->collider);
    collider->desc.layer = std::clamp(settings.layer, 0, LayerCount - 1);
    collider->desc.userValue = settings.userValue;
    ColliderShapeDesc shape = collider->desc.shape;
    shape.center = settings.center;
    shape.radius = settings.radius;
    shape.height = settings.height;
    SetColliderShape(collider->id, shape);
}

void BulletPhysicsWorld::SetControllerEnabled(ControllerId id, bool enabled)
{
    if (Controller* controller = Find(id)) {
        controller->enabled = enabled;
        SetColliderEnabled(controller->collider, enabled);
    }
}

void BulletPhysicsWorld::SetControllerPosition(ControllerId id, const Vector3& position)
{
    Controller* controller = Find(id);
    if (controller == nullptr) {
        return;
    }
    controller->position = position;
    Collider* collider = Find(controller->collider);
    collider->desc.pose.position = position;
    PlaceCollider(*collider);
}

Vector3 BulletPhysicsWorld::ControllerPosition(ControllerId id) const
{
    const Controller* controller = Find(id);
    return controller == nullptr ? Vector3(0.0F) : controller->position;
}

bool BulletPhysicsWorld::ControllerGrounded(ControllerId id) const
{
    const Controller* controller = Find(id);
    return controller != nullptr && controller->grounded;
}

ColliderId BulletPhysicsWorld::ControllerCollider(ControllerId id) const
{
    const Controller* controller = Find(id);
    return controller == nullptr ? ColliderId{} : controller->collider;
}

ControllerMoveResult BulletPhysicsWorld::Move(ControllerId id, const Vector3& motion, std::span<ControllerHit> hits)
{
    Controller* controller = Find(id);
    if (controller == nullptr || !controller->enabled) {
        return {};
    }
    Collider& self = *Find(controller->collider);
    const auto accepts = [this, &self](const btCollisionObject* object) {
        const Collider* other = AsCollider(*object);
        return other != nullptr && other != &self && SolidPair(self, *other);
    };
    const auto& capsule = static_cast<const btCapsuleShape&>(*self.shape);
    const BulletCharacterMover mover(*world, capsule, accepts,
                                     {controller->settings.slopeLimit, controller->settings.stepOffset,
                                      capsule.getHalfHeight(), capsule.getRadius()});
    const btVector3 center = self.object.getWorldTransform().getOrigin();
    const auto outcome = mover.Move(center, ToBt(motion));

    controller->position += FromBt(outcome.center - center);
    controller->grounded = (outcome.flags & CollisionBelow) != 0;
    self.desc.pose.position = controller->position;
    PlaceCollider(self);

    ControllerMoveResult result{outcome.flags, controller->grounded, 0};
    const float length = glm::length(motion);
    const Vector3 direction = length > 0.0F ? motion / length : Vec3::zero;
    for (const auto& hit : outcome.hits) {
        if (result.hitCount == hits.size()) {
            break;
        }
        const Collider& other = *AsCollider(*hit.object);
        hits[result.hitCount++] = {
            other.id, other.desc.userValue, other.body, FromBt(hit.point), FromBt(hit.normal), direction, length};
    }
    return result;
}

// ----- queries

std::optional<RaycastHit> BulletPhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                      float maxDistance, const QueryFilter& filter) const
{
    return queries.Raycast(origin, direction, maxDistance, filter);
}

std::size_t BulletPhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           const QueryFilter& filter, std::span<RaycastHit> hits) const
{
    return queries.RaycastAll(origin, direction, maxDistance, filter, hits);
}

std::optional<RaycastHit> BulletPhysicsWorld::Linecast(const Vector3& from, const Vector3& to,
                                                       const QueryFilter& filter) const
{
    return queries.Linecast(from, to, filter);
}

std::optional<RaycastHit> BulletPhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                         float maxDistance, const QueryFilter& filter) const
{
    return queries.SphereCast(origin, radius, direction, maxDistance, filter);
}

std::size_t BulletPhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, const QueryFilter& filter,
                                           std::span<ColliderId> found) const
{
    return queries.OverlapBox(center, halfExtents, rotation, filter, found);
}

std::size_t BulletPhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                              std::span<ColliderId> found) const
{
    return queries.OverlapSphere(center, radius, filter, found);
}

// ----- stepping and triggers

void BulletPhysicsWorld::SetGravity(const Vector3& value)
{
    gravity = ToBt(value);
    world->setGravity(gravity);
    for (auto& [id, body] : bodies) {
        if (body->settings.useGravity) {
            body->rigid->setGravity(gravity);
        }
    }
}

void BulletPhysicsWorld::Step(float deltaTime)
{
    if (deltaTime > 0.0F) {
        world->stepSimulation(deltaTime, 0);
        for (const auto& [id, body] : bodies) {
            if (body->inWorld && !body->settings.isKinematic && body->rigid->isActive()) {
                FollowBody(*body);
            }
        }
    }
    std::vector<ColliderId> movers;
    for (const auto& [id, controller] : controllers) {
        movers.push_back(controller->collider);
    }
    for (const auto& [id, body] : bodies) {
        movers.insert(movers.end(), body->colliders.begin(), body->colliders.end());
    }
    triggers.Update(
        *world, colliders,
        [this](const Collider& trigger, const Collider& other) { return ReportsTrigger(trigger, other); }, movers);
}

bool BulletPhysicsWorld::HasMover(const Collider& collider) const
{
    return collider.controller || Find(collider.body) != nullptr;
}

bool BulletPhysicsWorld::ReportsTrigger(const Collider& trigger, const Collider& other) const
{
    // Two triggers are one pair, found from the one created first.
    if (other.desc.isTrigger && other.id < trigger.id) {
        return false;
    }
    return other.inWorld && (HasMover(trigger) || HasMover(other)) &&
           LayersCollide(trigger.desc.layer, other.desc.layer) && !Ignored(trigger.id, other.id);
}

} // namespace facility
