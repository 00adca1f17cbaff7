#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/DrawSource.hpp"
#include "engine/core/Math.hpp"

namespace facility {

// One detail object of a forest tile, in the tile's own space.
struct ForestDetail {
    // Index into the generator's detail list: 0 large, 1 ground, 3 small.
    int mesh = 0;
    Vector3 position{0.0F};
    Vector3 scale{1.0F};
    // Pitch and yaw in degrees.
    int pitch = 0;
    int yaw = 0;
    // A large detail's four small ones, by their yaw inside it.
    std::array<int, 4> smallTurns{};
};

// Dresses one forest tile: 26 by 26 sample points, each drawing what it may place and casting a ray down at the
// tile's ground; a ray that finds no ground within 2 units places nothing, but the point's draws stay spent, so
// the draws never depend on what the rays hit beyond that.
class ForestDetails {
public:
    static constexpr int LargeDetail = 0;
    static constexpr int GroundDetail = 1;
    static constexpr int SmallDetail = 3;
    static constexpr float RayLength = 2.0F;
    static constexpr float SampleStep = 1.6666666F;

    // The ground below a point: where a ray cast straight down from it hits within RayLength, if it does.
    using GroundProbe = std::function<std::optional<Vector3>(const Vector3& origin)>;

    // The details in placing order; a large detail with d = 6 is followed by its loose small detail.
    static std::vector<ForestDetail> Plan(DrawSource& draws, const GroundProbe& ground);

private:
    static void PlanLarge(DrawSource& draws, const Vector3& hit, std::vector<ForestDetail>& details);
};

} // namespace facility
