#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/render/Material.hpp"

namespace facility {

// A material as its content file gives it ("<content>/materials/<name>.json"): the shader, colour, blending,
// texture names and the highlight's strength and sharpness. Every key is optional; an unknown key, a shader the
// renderer lacks or a texture name that is not a plain file name is an error that names the file and the key.
//
//   {"shader": "Standard", "color": [0.8, 0.8, 0.75, 1], "mainTexture": "lcz_floor", "textureScale": [4, 4],
//    "normalMap": "lcz_floor_normal", "specular": 0.2, "glossiness": 0.4}
struct MaterialFile {
    static constexpr std::size_t maxBytes = 64U * 1024U;
    static constexpr std::size_t maxNameLength = 64;

    std::string shader{"Mobile/Diffuse"};
    Color color{1.0F};
    BlendMode blend = BlendMode::Opaque;
    std::string mainTexture{};
    Vector2 textureScale{1.0F};
    std::string normalMap{};
    std::string specularMap{};
    std::string lightMap{};
    // Negative: the shader's own default.
    float specular = -1.0F;
    float glossiness = -1.0F;

    [[nodiscard]] static Result<MaterialFile> Parse(std::string_view text, std::string_view fileName);
};

} // namespace facility
