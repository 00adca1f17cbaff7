#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

// What a clip does at its end. Once plays to the end, leaves the object at the last pose and stops;
// ClampForever holds the last pose and keeps playing until stopped or faded out; Loop starts over; PingPong
// plays back and forth.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// "Once", "Loop", "PingPong", "ClampForever"; nothing for another name.
std::optional<WrapMode> WrapModeFromName(std::string_view name);

// A call of a method by name when playback crosses `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0.0F;
    std::string method;

    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

enum class AnimatedProperty { Position, Rotation, Scale };

// "position", "rotation", "scale"; nothing for another name.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);

struct Keyframe {
    float time = 0.0F;
    // Local position, Euler angles in degrees (so a turn past 180 degrees keeps its direction), or local scale.
    Vector3 value{0.0F, 0.0F, 0.0F};
};

// A rotation key of a skeleton's joint, turned to by the shortest way from the key before.
struct RotationKeyframe {
    float time = 0.0F;
    Quaternion value{1.0F, 0.0F, 0.0F, 0.0F};
};

// One local property of the object at `path` below the animated one ("" for the object itself), keyed in time
// order and interpolated in straight lines; before the first key and after the last the nearest key holds. A
// rotation is keyed either as Euler angles in `keys` or, for joints, as quaternions in `rotationKeys`
// (interpolated spherically).
struct TransformCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;
    std::vector<RotationKeyframe> rotationKeys{};

    [[nodiscard]] Vector3 Evaluate(float time) const;
    [[nodiscard]] Quaternion EvaluateRotation(float time) const;
};

} // namespace facility
