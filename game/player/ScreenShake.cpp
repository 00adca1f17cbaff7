/*
 * Shakes its object by giving it random local rotations whose strength fades as the remaining
 * duration shrinks. `ShakeCamera` feeds one coroutine through the shared amount and duration
 * fields, so a call during a shake adds to it instead of starting a second one. While the
 * permanent flag is set, `Update` turns the object too, from the same `shakeAmount`.
 */
#include "game/player/ScreenShake.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

namespace {
constexpr float ShakeEnds = 0.01F;
}

const ComponentType& ScreenShake::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScreenShake>("ScreenShake");
    return type;
}

void ScreenShake::VisitFields(FieldVisitor& fields)
{
    fields.Field("shakeAmount", shakeAmount);
    fields.Field("shakeDuration", shakeDuration);
    fields.Field("shakePercentage", shakePercentage);
    fields.Field("startAmount", startAmount);
    fields.Field("startDuration", startDuration);
    fields.Field("isRunning", isRunning);
    fields.Field("smooth", smooth);
    fields.Field("smoothAmount", smoothAmount);
    fields.Field("shakeWithOutTime", shakeWithOutTime);
}

void ScreenShake::ShakeCamera(float amount, float duration)
{
    // Both start values are reset to the new totals, so the fade begins again at 100%. With 1 and
    // 0.5 left of an earlier shake, a call with 2 and 1 goes on from 3 and 1.5.
    shakeAmount += amount;
    shakeDuration += duration;
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    if (!isRunning) {
        StartCoroutine(Shake());
    }
}

Routine ScreenShake::Shake()
{
    isRunning = true;
    while (shakeDuration > ShakeEnds) {
        const Vector3 point = Random::Cosmetic().insideUnitSphere() * shakeAmount;
        shakePercentage = shakeDuration / startDuration;
        shakeAmount = startAmount * shakePercentage;
        // The remainder shrinks by a share of itself each frame, so it nears 0 without landing on
        // it and needs the `ShakeEnds` cutoff. From 1 it takes about 4.6 s to reach 0.01.
        shakeDuration = Lerp(shakeDuration, 0.0F, time().deltaTime());
        const Quaternion target = Euler(point.x, point.y, 0.0F);
        if (smooth) {
            transform().SetLocalRotation(Lerp(transform().localRotation(), target, time().deltaTime() * smoothAmount));
        } else {
            transform().SetLocalRotation(target);
        }
        co_await NextFrame();
    }
    transform().SetLocalRotation(IdentityRotation());
    isRunning = false;
}

void ScreenShake::Update()
{
    if (!shakeWithOutTime) {
        return;
    }
    const Vector3 point = Random::Cosmetic().insideUnitSphere() * shakeAmount;
    transform().SetLocalRotation(Slerp(transform().localRotation(), Euler(point), time().deltaTime() * smoothAmount));
}

} // namespace facility
