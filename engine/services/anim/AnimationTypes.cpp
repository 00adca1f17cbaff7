/*
 * Turns the names of wrap modes and animated properties into their enum values, and samples a
 * curve's keys at a given time. Both samplers take the same path: the case without keys, then the
 * two ends, where the nearest key holds, then a binary search for the keys around the time and a
 * blend between them. They rely on keys sorted by time and keep no state between calls, so times
 * can be asked for in any order.
 */
#include "engine/services/anim/AnimationTypes.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace facility {

std::optional<WrapMode> WrapModeFromName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, WrapMode>, 4> names = {{
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    }};
    for (const auto& [text, mode] : names) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name)
{
    if (name == "position") {
        return AnimatedProperty::Position;
    }
    if (name == "rotation") {
        return AnimatedProperty::Rotation;
    }
    if (name == "scale") {
        return AnimatedProperty::Scale;
    }
    return std::nullopt;
}

Vector3 TransformCurve::Evaluate(float time) const
{
    if (keys.empty()) {
        return Vector3(0.0F);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key later than the time. The end checks above leave only times between the
    // first and last key, so there is a key on both sides and next - 1 is valid. Of two keys at
    // the same time, the later one in the list wins.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float at, const Keyframe& key) { return at < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    const float span = after.time - before.time;
    // With keys at 1 and 3 seconds, time 1.5 gives 0.5 / 2 = 0.25, a quarter of the way.
    const float t = span > 0.0F ? (time - before.time) / span : 1.0F;
    return before.value + (after.value - before.value) * t;
}

Quaternion TransformCurve::EvaluateRotation(float time) const
{
    // The Euler angles are interpolated first and converted afterwards, so a turn from 0 to 270
    // degrees passes through 135 instead of going the short way round.
    if (rotationKeys.empty()) {
        return Euler(Evaluate(time));
    }
    if (time <= rotationKeys.front().time) {
        return rotationKeys.front().value;
    }
    if (time >= rotationKeys.back().time) {
        return rotationKeys.back().value;
    }
    const auto next = std::upper_bound(rotationKeys.begin(), rotationKeys.end(), time,
                                       [](float at, const RotationKeyframe& key) { return at < key.time; });
    const RotationKeyframe& after = *next;
    const RotationKeyframe& before = *(next - 1);
    const float span = after.time - before.time;
    const float t = span > 0.0F ? (time - before.time) / span : 1.0F;
    return Slerp(before.value, after.value, t);
}

} // namespace facility
