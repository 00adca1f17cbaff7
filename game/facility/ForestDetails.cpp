/*
 * Plans the details of one forest tile as plain data and creates no objects: the caller supplies
 * the draws and the ground probe and gets a list back. Each sample point draws which sort of
 * detail it gets, then probes the ground, and only a hit leads on to the draws for size and turn.
 * All values come from one stream, so reordering two draws can change everything planned after
 * them.
 */
#include "game/facility/ForestDetails.hpp"

namespace facility {

namespace {

constexpr float LargeRayHeight = 7.65F;
constexpr float GroundRayHeight = 6.35F;
constexpr int FirstSample = 3;
constexpr int LastSample = 28;
constexpr float SampleOrigin = -25.0F;

} // namespace

std::vector<ForestDetail> ForestDetails::Plan(DrawSource& draws, const GroundProbe& ground)
{
    std::vector<ForestDetail> details;
    for (int g = FirstSample; g <= LastSample; ++g) {
        for (int h = FirstSample; h <= LastSample; ++h) {
            // Samples run from -20 at index 3 (3 × 1.6667 - 25) to about 21.7 at index 28.
            const float x = static_cast<float>(g) * SampleStep + SampleOrigin;
            const float z = static_cast<float>(h) * SampleStep + SampleOrigin;
            const int d = draws.Range(0, 8);
            if (d <= 6) {
                // Shifts the start of the ray, not the detail: it begins between 4.45 and 10.65,
                // which decides what ground height it can find.
                const float r = draws.Range(-3.0F, 3.2F);
                const std::optional<Vector3> hit = ground(Vector3(x, LargeRayHeight - r, z));
                if (!hit) {
                    continue;
                }
                PlanLarge(draws, *hit, details);
                if (d == 6) {
                    const float scale = draws.Range(0.1F, 0.13F);
                    // Takes the fixed height and casts no ray of its own; it exists only where the
                    // large detail's ray has hit.
                    details.push_back({SmallDetail, Vector3(x, GroundRayHeight, z), Vector3(scale), 0, 0, {}});
                }
                continue;
            }
            const std::optional<Vector3> hit = ground(Vector3(x, GroundRayHeight, z));
            if (!hit) {
                continue;
            }
            const float scale = draws.Range(0.01F, 0.12F);
            const int yaw = draws.Range(0, 361);
            details.push_back({GroundDetail, *hit, Vector3(scale), 0, yaw, {}});
        }
    }
    return details;
}

void ForestDetails::PlanLarge(DrawSource& draws, const Vector3& hit, std::vector<ForestDetail>& details)
{
    ForestDetail large{LargeDetail, hit, Vector3(1.0F), 0, 0, {}};
    const float s = draws.Range(0.25F, 0.4F);
    for (int k = 0; k < 4; ++k) {
        // One small detail per quarter, up to 20 degrees off: k = 2 gives about 160 to 200.
        large.smallTurns.at(static_cast<std::size_t>(k)) = 90 * k + draws.Range(-20, 21);
    }
    large.scale = Vector3(1.1F * s, s, 1.1F * s);
    large.pitch = draws.Range(-5, 6);
    large.yaw = draws.Range(0, 361);
    details.push_back(large);
}

} // namespace facility
