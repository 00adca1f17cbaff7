#pragma once

#include <string>

#include "engine/services/render/RenderIds.hpp"

namespace facility {

// One picture of a content pack: its name (a bundle picture's file stem, a loose picture's file name with its
// extension), its texture in the render scene (none when the run has no renderer) and its size in pixels.
struct PackTexture {
    std::string name;
    TextureId texture{};
    int width = 0;
    int height = 0;
};

} // namespace facility
