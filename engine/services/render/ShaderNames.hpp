#pragma once

#include <array>
#include <string_view>

namespace facility {

// The shaders every renderer provides, found by these names.
namespace ShaderNames {
inline constexpr std::string_view diffuse = "Mobile/Diffuse";
inline constexpr std::string_view standard = "Standard";
inline constexpr std::string_view unlitColor = "Unlit/Color";
inline constexpr std::string_view unlitTexture = "Unlit/Texture";
inline constexpr std::string_view sprite = "Sprites/Default";
inline constexpr std::string_view brightness = "Post/Brightness";

inline constexpr std::array all{diffuse, standard, unlitColor, unlitTexture, sprite, brightness};

constexpr bool IsKnown(std::string_view name)
{
    for (const std::string_view known : all) {
        if (known == name) {
            return true;
        }
    }
    return false;
}
} // namespace ShaderNames

// The material property the brightness pass multiplies the picture by.
inline constexpr std::string_view intensityProperty = "_Intensity";

// Lit materials: a normal map (tangent-space, blue up), a specular map (red channel scales the highlight), a light
// map read through the mesh's second uv set and added to the light the surface receives, and the highlight's
// strength and sharpness (0 broad to 1 tight).
inline constexpr std::string_view normalMapProperty = "_BumpMap";
inline constexpr std::string_view specularMapProperty = "_SpecMap";
inline constexpr std::string_view lightMapProperty = "_LightMap";
inline constexpr std::string_view specularProperty = "_Specular";
inline constexpr std::string_view glossinessProperty = "_Glossiness";

} // namespace facility
