#include "game/facility/Rooms.hpp"

#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/facility/RoomDecals.hpp"
#include "game/facility/RoomVolumes.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr double DecalDelay = 10.0;
constexpr float DecalHeight = 0.05F;
constexpr float BoundsShrink = 0.9F;

} // namespace

const ComponentType& Rooms::StaticType()
{
    static const ComponentType type = ComponentType::Define<Rooms>("Rooms").Method("spawnSprite", &Rooms::spawnSprite);
    return type;
}

void Rooms::VisitFields(FieldVisitor& fields)
{
    fields.Field("roomName", roomName);
    fields.Field("zone", zone);
    fields.Field("x", x);
    fields.Field("y", y);
    fields.Field("z", z);
    fields.Field("angle", angle);
    fields.Field("Shape", Shape);
    fields.Field("Commonness", Commonness);
    fields.Field("Large", Large);
    fields.Field("spawnOnce", spawnOnce);
    fields.Field("DisableOverlapCheck", DisableOverlapCheck);
    fields.Field("fullDisableOverlapCheck", fullDisableOverlapCheck);
    fields.Field("obj", obj);
    fields.Field("bCollider", bCollider);
    fields.Field("teleportedRooms", teleportedRooms);
    fields.Field("spawnSprites", spawnSprites);
    fields.Field("maxSpawnX", maxSpawnX);
    fields.Field("maxSpawnZ", maxSpawnZ);
}

void Rooms::Start()
{
    angle = NormalisedAngle(transform().localEulerAngles().y);
    if (const auto* level = GetComponent<LevelObject>()) {
        spawnSprites = level->spawnSprites;
        maxSpawnX = level->maxSpawnX;
        maxSpawnZ = level->maxSpawnZ;
    }
    if (spawnSprites) {
        Invoke("spawnSprite", DecalDelay);
    }
}

int Rooms::NormalisedAngle(float yaw)
{
    double degrees = std::fmod(static_cast<double>(yaw), 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    // A turn read back as 89.9999 or 359.9996 is a whole turn that lost its last bits in the rotation.
    const double rounded = std::round(degrees * 1000.0) / 1000.0;
    const int whole = static_cast<int>(std::floor(rounded)) % 360;
    switch (whole) {
    case 1:
    case 359:
        return 0;
    case 89:
    case 91:
        return 90;
    case 179:
    case 181:
        return 180;
    case 269:
    case 271:
        return 270;
    default:
        return whole;
    }
}

void Rooms::spawnSprite()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    const GameObject* decal = hub != nullptr ? scenes().FindTemplate(hub->roomSprite.name) : nullptr;
    if (decal == nullptr) {
        return;
    }
    // Content-pack play shows the pack's pictures of the same names, on the hub's own list.
    if (const LoadFiles* files = LoadFiles::instance.Get(); files != nullptr && !files->original) {
        for (std::string& sprite : hub->roomSprites) {
            const std::string_view name = sprite;
            std::string shown = files->GetSprite(name, name);
            sprite = std::move(shown);
        }
    }
    LayDecals(hub->roomSprites, *decal);
}

void Rooms::LayDecals(std::span<const std::string> spriteNames, const GameObject& decalTemplate)
{
    const DecalArea area{Shape, angle, maxSpawnX, maxSpawnZ};
    const Vector3 centre = transform().position();
    // Decals are cosmetic: they draw from their own stream so the facility of a seed never depends on them.
    const std::vector<RoomDecal> decals = PlanRoomDecals(area, spriteNames, Random::Cosmetic().Source());
    for (const RoomDecal& decal : decals) {
        const Vector3 at = centre + Vector3(static_cast<float>(decal.dx), DecalHeight, static_cast<float>(decal.dz));
        GameObject& copy = scenes().Instantiate(decalTemplate, at, IdentityRotation());
        // A single decal also finds a switched-off renderer; a pair shows on active ones only.
        ShowDecalSprite(copy, spriteNames[decal.sprite], decals.size() == 1);
        copy.SetTag("RoomSprite");
        copy.transform().SetLocalScale(Vector3(decal.scale));
    }
}

void Rooms::UpdateBounds()
{
    if (bCollider) {
        return;
    }
    Transform& own = transform();
    const Quaternion turned = own.rotation();
    own.SetRotation(IdentityRotation());
    const Bounds meshes = MeshRendererBounds(gameObject()).value_or(Bounds());
    auto& box = gameObject().AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter(meshes.Center() - own.position());
    box.SetSize(meshes.Size() * BoundsShrink);
    bCollider = box;
    own.SetRotation(turned);
}

void Rooms::RemoveBounds()
{
    if (BoxCollider* box = bCollider.Get()) {
        scenes().Destroy(*box);
    }
}

} // namespace facility
