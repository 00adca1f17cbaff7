/*
 * Stores and looks up a material's named parameters. Setting a name again replaces its value, and
 * reading an unset one adds nothing to the maps.
 */
#include "engine/services/render/Material.hpp"

namespace facility {

namespace {
constexpr std::string_view mainTextureProperty = "_MainTex";
} // namespace

void Material::SetFloat(std::string_view property, float value)
{
    floats.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const
{
    const auto found = floats.find(property);
    return found == floats.end() ? fallback : found->second;
}

void Material::SetTexture(std::string_view property, TextureRef texture)
{
    // The main texture lives in its own field, never in the map, so the setter and the getter both
    // test for its name first.
    if (property == mainTextureProperty) {
        mainTexture = texture;
        return;
    }
    textures.insert_or_assign(std::string(property), texture);
}

TextureRef Material::GetTexture(std::string_view property) const
{
    if (property == mainTextureProperty) {
        return mainTexture;
    }
    const auto found = textures.find(property);
    return found == textures.end() ? TextureRef{} : found->second;
}

} // namespace facility
