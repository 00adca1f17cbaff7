/*
 * Plays a footstep clip picked by the texture of the floor below the object and by whether the
 * sprint meter says the player runs. Play is registered by name; each call casts a ray, maps the
 * texture name to a clip list and plays a random entry. The last recognised floor is kept in
 * `type` between steps.
 */
#include "game/player/FootSteps.hpp"

#include <string_view>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

constexpr float FloorRay = 1000.0F;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Matches only at the start of the name, since such short codes could turn up inside unrelated
// names.
bool IsForestFloor(const std::string& texture)
{
    for (const std::string_view prefix : {"f1", "f2", "f3", "f4"}) {
        if (texture.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace

const ComponentType& FootSteps::StaticType()
{
    static const ComponentType type = ComponentType::Define<FootSteps>("FootSteps").Method("Play", &FootSteps::Play);
    return type;
}

void FootSteps::VisitFields(FieldVisitor& fields)
{
    fields.Field("defaultStep", defaultStep);
    fields.Field("metal", metal);
    fields.Field("forest", forest);
    fields.Field("PD", PD);
    fields.Field("defaultRunStep", defaultRunStep);
    fields.Field("runMetal", runMetal);
    fields.Field("type", type);
}

void FootSteps::Start()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    // Without loaded content the lists keep their field values; otherwise all six are replaced,
    // even by empty ones.
    if (content == nullptr) {
        return;
    }
    const GameModSounds& sounds = content->SelectedMod.sounds;
    defaultStep = sounds.NormalStepSFX;
    metal = sounds.MetalStepSFX;
    forest = sounds.ForestStepSFX;
    PD = sounds.PDStepSFX;
    defaultRunStep = sounds.RunNormalStepSFX;
    runMetal = sounds.RunMetalStepSFX;
}

void FootSteps::Play()
{
    // When no texture is found, `type` keeps its value and the step sounds like the previous
    // floor.
    if (std::optional<std::string> floor = FloorTexture()) {
        type = std::move(*floor);
    }
    const Stamina* stamina = scenes().FindObjectOfType<Stamina>();
    // A missing meter counts as walking.
    const ClipList& steps = StepsFor(type, stamina != nullptr && stamina->run);
    if (steps.empty()) {
        return;
    }
    ObjectSound::PlayOneShot(gameObject(),
                             steps[static_cast<std::size_t>(Random::Range(0, static_cast<int>(steps.size())))]);
}

// The order decides names that match twice: one with both "metal" and "rockmoss" sounds like
// metal. Only metal and the default have running lists. The result refers to a member, so it is
// not to be kept.
const FootSteps::ClipList& FootSteps::StepsFor(const std::string& floorTexture, bool running) const
{
    if (Contains(floorTexture, "metal")) {
        return running ? runMetal : metal;
    }
    if (Contains(floorTexture, "pdfloor") || Contains(floorTexture, "rockmoss")) {
        return PD;
    }
    if (IsForestFloor(floorTexture)) {
        return forest;
    }
    return running ? defaultRunStep : defaultStep;
}

std::optional<std::string> FootSteps::FloorTexture() const
{
    const Physics* physics = scenes().services().Find<Physics>();
    if (physics == nullptr) {
        return std::nullopt;
    }
    const std::optional<Physics::RaycastHit> hit = physics->Raycast(transform().position(), Vec3::down, FloorRay);
    const Collider* floor = hit ? hit->collider.Get() : nullptr;
    // Only a mesh collider is accepted, as the hit's `subMesh` is what picks the texture below.
    if (floor == nullptr || dynamic_cast<const MeshCollider*>(floor) == nullptr) {
        return std::nullopt;
    }
    MeshRenderer* renderer = floor->gameObject().GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        return std::nullopt;
    }
    std::string texture = renderer->MainTextureName(hit->subMesh);
    if (texture.empty()) {
        return std::nullopt;
    }
    return texture;
}

} // namespace facility
