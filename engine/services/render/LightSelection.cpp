/*
 * Ranks lights by how much they can add to a box and picks the strongest few. PickLights scores
 * each light with LightInfluence, drops the zeros and returns indices into the caller's list; both
 * vectors are cleared first, so a caller can pass the same ones again.
 */
#include "engine/services/render/LightSelection.hpp"

#include <algorithm>

namespace facility {

float LightInfluence(const LightState& light, const Bounds& bounds)
{
    if (!light.enabled || light.intensity <= 0.0F) {
        return 0.0F;
    }
    const float strength = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
    if (light.type == LightType::Directional) {
        return strength;
    }
    // A light inside the box is its own nearest point, so its distance is 0 and its fall-off 1.
    const Vector3 nearest = glm::clamp(light.position, bounds.min, bounds.max);
    const float distance = glm::distance(nearest, light.position);
    if (light.range <= 0.0F || distance >= light.range) {
        return 0.0F;
    }
    if (light.type == LightType::Spot && distance > 0.0F) {
        // A box whose every corner lies behind the light's plane never sees the cone.
        const Vector3 centre = bounds.Center();
        const Vector3 extents = bounds.Extents();
        const float reach = glm::dot(glm::abs(light.direction), extents);
        if (glm::dot(centre - light.position, light.direction) + reach < 0.0F) {
            return 0.0F;
        }
    }
    // White light of intensity 2 at half its range: 2 * 0.5 * 0.5 = 0.5.
    const float falloff = 1.0F - distance / light.range;
    return strength * falloff * falloff;
}

void PickLights(std::span<const LightState> lights, const Bounds& bounds, int count,
                std::vector<std::pair<float, std::size_t>>& scratch, std::vector<std::size_t>& picked)
{
    scratch.clear();
    picked.clear();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const float influence = LightInfluence(lights[i], bounds);
        if (influence > 0.0F) {
            scratch.emplace_back(influence, i);
        }
    }
    // A negative count becomes 0 before the cast, which would otherwise make it huge.
    const auto kept =
        static_cast<std::ptrdiff_t>(std::min(scratch.size(), static_cast<std::size_t>(std::max(count, 0))));
    // The sort is not stable, so equal influences are ordered by index.
    std::partial_sort(scratch.begin(), scratch.begin() + kept, scratch.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::ptrdiff_t i = 0; i < kept; ++i) {
        picked.push_back(scratch[static_cast<std::size_t>(i)].second);
    }
}

} // namespace facility
