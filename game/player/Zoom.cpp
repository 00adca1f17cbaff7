/*
 * Sways the field of view by closeness to the entity, else by blood loss, else brings it back to
 * rest. Gate A sways it first and shuts out the closeness and rest branches. Each cause sets
 * `currentZoom`, the strength that `Sway` turns into an angle.
 */
#include "game/player/Zoom.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/player/Health.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/PlayerScreen.hpp"

namespace facility {

namespace {
constexpr float NearVYR173 = 4.0F;
}

const ComponentType& Zoom::StaticType()
{
    static const ComponentType type = ComponentType::Define<Zoom>("Zoom");
    return type;
}

void Zoom::VisitFields(FieldVisitor& fields)
{
    fields.Field("dist", dist);
    fields.Field("currentZoom", currentZoom);
    fields.Field("currentBlur", currentBlur);
    fields.Field("blur", blur);
    fields.Field("vyr173", vyr173);
    fields.Field("gateA", gateA);
    fields.Field("zoom", zoom);
}

void Zoom::Start() { dist = NearVYR173; }

void Zoom::FakeZoom(float dis)
{
    // A distance of 0 is ignored and does not end a faked one. While `zoom` is set, `Update` stops
    // measuring and keeps this `dist`.
    if (dis != 0.0F) {
        zoom = true;
        dist = dis;
    }
}

void Zoom::Update()
{
    if (!health) {
        health = Health::instance;
    }
    const double t = time().time();
    // At usual frame times this stays close to 12.6, since the sine's argument barely leaves 1.
    const float frameWave = std::sin(time().deltaTime() / 20.0F + 1.0F) * 15.0F;
    MotionBlur* effect = blur.Get();

    if (gateA) {
        currentZoom = frameWave * 4.0F;
        Sway(t);
    }
    if (const GameObject* entity = vyr173.Get(); entity != nullptr && !zoom) {
        dist = VYR173Captured() ? NearVYR173 : Distance(transform().position(), entity->transform().position());
    }
    const float bloodloss = health ? health->Bloodloss : 0.0F;
    if (dist < NearVYR173 && !gateA) {
        // At distance 1.75 the strength is half of 12.6, about 6.3, and `currentBlur` is 0.375.
        // From 3.5 up to 4 only the blur is above 0.
        currentZoom = frameWave * std::max((3.5F - dist) / 3.5F, 0.0F);
        currentBlur = std::max(std::min((NearVYR173 - dist) / 6.0F, 0.9F), 0.0F);
        // A stronger blur held by `Health` is not overwritten.
        const bool healthBlurLower = !health || health->blurAmount <= 1.5F * currentBlur;
        if (effect != nullptr && !effect->inPD && !zoom && healthBlurLower) {
            effect->blurAmount = 1.5F * currentBlur;
        }
        Sway(t);
    } else if (bloodloss > 0.0F && bloodloss < Health::DeathThreshold) {
        currentZoom = bloodloss * 0.1F;
        Sway(t);
    } else if (!gateA && (fov != RestingFieldOfView || currentZoom != 0.0F || currentBlur != 0.0F)) {
        // Runs once on the way back to rest: it clears the values its condition tests, so later
        // frames do not keep forcing the blur to 0.
        fov = RestingFieldOfView;
        PlayerScreen::SetFieldOfView(gameObject(), fov);
        currentZoom = 0.0F;
        currentBlur = 0.0F;
        if (effect != nullptr) {
            effect->blurAmount = 0.0F;
        }
    }
}

void Zoom::Sway(double t)
{
    // One full swing takes 8 s. A strength of 6.3 moves the view up to 4.2 degrees either side of
    // 60.
    const double wave = std::cos(t * glm::pi<double>() / 4.0);
    fov = RestingFieldOfView + static_cast<float>(wave) * currentZoom / 1.5F;
    PlayerScreen::SetFieldOfView(gameObject(), fov);
}

bool Zoom::VYR173Captured() const
{
    const GameObject* entity = vyr173.Get();
    const VYR173AI* ai = entity != nullptr ? entity->GetComponent<VYR173AI>() : nullptr;
    return ai != nullptr && ai->captured;
}

} // namespace facility
