/*
 * Turns the menu camera by computing its yaw afresh from the clock at each update. No angle is
 * accumulated, so uneven frame times cannot make the swing drift.
 */
#include "game/gameflow/MainMenuCamera.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/Time.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

namespace {
constexpr double SwayDegrees = 45.0;
constexpr double SwayRate = 0.125;
} // namespace

const ComponentType& MainMenuCamera::StaticType()
{
    static const ComponentType type = ComponentType::Define<MainMenuCamera>("MainMenuCamera");
    return type;
}

float MainMenuCamera::Yaw(double secondsSinceStart)
{
    // The swing starts at -45 degrees, passes 0 at 4 s, and reaches +45 at 8 s.
    return static_cast<float>(-SwayDegrees * std::cos(SwayRate * std::numbers::pi * secondsSinceStart));
}

void MainMenuCamera::Update()
{
    const Vector3 angles = transform().eulerAngles();
    transform().SetEulerAngles({angles.x, Yaw(time().realtimeSinceStartup()), angles.z});
}

} // namespace facility
