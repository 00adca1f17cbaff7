/*
 * Keeps one table of layer names and answers lookups by searching it from layer 0 upwards. A mask
 * is built from the same name lookup, so a rename shows in the next call.
 */
#include "engine/services/physics/Layers.hpp"

#include <array>

#include "engine/core/Log.hpp"

namespace facility {

namespace {

constexpr int defaultLayer = 0;

std::array<std::string, LayerCount>& Names()
{
    static std::array<std::string, LayerCount> names = [] {
        std::array<std::string, LayerCount> initial;
        initial[defaultLayer] = "Default";
        initial[IgnoreRaycastLayer] = "Ignore Raycast";
        return initial;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name)
{
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= LayerCount) {
        return {};
    }
    // The view points into the table, so renaming that layer invalidates it.
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names)
{
    LayerMask mask = 0;
    for (const std::string_view name : names) {
        if (const int layer = NameToLayer(name); layer >= 0) {
            // "Default" and "Ignore Raycast" are layers 0 and 2, giving 1 | 4 = 5.
            mask |= 1U << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

void Layers::SetName(int layer, std::string name)
{
    if (layer < 0 || layer >= LayerCount || layer == defaultLayer || layer == IgnoreRaycastLayer) {
        Log::Error("Layers: layer " + std::to_string(layer) + " cannot be named \"" + name + "\"");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

} // namespace facility
