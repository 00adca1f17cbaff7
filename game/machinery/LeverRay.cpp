/*
 * Lets the player pull the lever at the centre of the screen while standing in a trigger volume.
 * Entering the volume switches the work in Update on and leaving switches it off. Update first
 * spends a tap on the current target, then Aim casts a ray and hands the lever it struck, or null,
 * to Follow, which is where target and the hand icon are changed together.
 */
#include "game/machinery/LeverRay.hpp"

#include <array>
#include <span>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/FollowIcon.hpp"
#include "game/machinery/Lever.hpp"

namespace facility {

namespace {

constexpr std::size_t MostHits = 16;

// Walks up the parents from part, which counts as below itself. A null root matches nothing, so
// without a known player no hit is skipped.
bool IsBelow(const Transform& part, const GameObject* root)
{
    for (const Transform* at = &part; at != nullptr; at = at->parent()) {
        if (&at->gameObject() == root) {
            return true;
        }
    }
    return false;
}

} // namespace

const ComponentType& LeverRay::StaticType()
{
    static const ComponentType type = ComponentType::Define<LeverRay>("LeverRay");
    return type;
}

void LeverRay::VisitFields(FieldVisitor& fields)
{
    fields.Field("rayEnabled", rayEnabled);
    fields.Field("Player", Player);
    fields.Field("hand", hand);
}

Lever* LeverRay::Target() const { return target.Get(); }

void LeverRay::Start() { hand = RoomTemplates::HandSymbol(scenes()); }

void LeverRay::OnTriggerEnter(Collider& other)
{
    if (other.CompareTag("Player")) {
        rayEnabled = true;
        Player = other.gameObject();
    }
}

void LeverRay::OnTriggerExit(Collider& other)
{
    if (other.CompareTag("Player")) {
        // Has to happen on leaving: once rayEnabled is false Update returns early, and Aim would
        // no longer release the target or the icon.
        Follow(nullptr);
        rayEnabled = false;
    }
}

void LeverRay::Update()
{
    if (!rayEnabled) {
        return;
    }
    const Input* pointer = scenes().services().Find<Input>();
    if (Lever* lever = target.Get(); lever != nullptr && pointer != nullptr && pointer->GetPointerDown(0)) {
        lever->Use();
    }
    Aim();
}

void LeverRay::Aim()
{
    const Camera* camera = Camera::main(scenes());
    RenderModule* render = scenes().services().Find<RenderModule>();
    const Physics* physics = scenes().services().Find<Physics>();
    if (camera == nullptr || render == nullptr || physics == nullptr) {
        return;
    }
    const RenderScene& screen = render->scene();
    const Vector2 centre(static_cast<float>(screen.ScreenWidth() / 2), static_cast<float>(screen.ScreenHeight() / 2));
    const Ray ray = camera->ScreenPointToRay(centre);
    std::array<Physics::RaycastHit, MostHits> hits;
    const std::size_t count = physics->RaycastAll(ray.origin, ray.direction, hits);
    // The player's own colliders are in the way of every ray from its eyes.
    for (const Physics::RaycastHit& hit : std::span(hits).first(count)) {
        const Collider* struck = hit.collider.Get();
        if (struck == nullptr || IsBelow(struck->transform(), Player.Get())) {
            continue;
        }
        // The first hit that is not the player's decides, even if it has no Lever; a wall listed
        // first therefore clears the target instead of letting the ray reach a lever behind it.
        // The Lever must sit on the same object as the collider, as LeverObject builds its Handle.
        Follow(struck->GetComponent<Lever>());
        return;
    }
}

void LeverRay::Follow(Lever* lever)
{
    // Set before the icon is looked up, so a lever can still be pulled when there is no hand
    // symbol.
    target = lever;
    const GameObject* symbol = hand.Get();
    if (FollowIcon* icon = symbol != nullptr ? symbol->GetComponent<FollowIcon>() : nullptr) {
        icon->SetObjectToFollow(lever != nullptr ? &lever->transform() : nullptr);
    }
}

} // namespace facility
