#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// The names of the 32 layers. Layer 0 is "Default" and layer 2 "Ignore Raycast", which the default query mask
// leaves out; the game names the others it uses.
class Layers {
public:
    // -1 when no layer has that name.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of range.
    [[nodiscard]] static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Refused (logged) for a layer out of range and for renaming the two fixed layers.
    static void SetName(int layer, std::string name);
};

} // namespace facility
