#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/services/render/RenderScene.hpp"

namespace facility {

// The meshes, textures, sprites and materials that templates name, made once in a render scene and shared by
// every renderer that names them. Textures are read from "<content>/textures/<name>.png" (or ".jpg"), materials
// from "<content>/materials/<name>.json" (see MaterialFile.hpp); a name that cannot be read gives a white
// stand-in texture or a plain diffuse material and one warning, so a missing file never stops the game.
class RenderAssets {
public:
    RenderAssets(RenderScene& scene, std::string contentFolder);

    // A built-in shape (see PrimitiveMeshes.hpp); empty, with an error line, for an unknown name.
    [[nodiscard]] MeshId Primitive(std::string_view name);
    [[nodiscard]] TextureId Texture(std::string_view name);
    // The whole texture as a sprite named after it, pivot in the middle, 100 pixels per unit.
    [[nodiscard]] SpriteId Sprite(std::string_view textureName);
    // One material for each shader, colour and texture: a write to it shows on every renderer that uses it.
    // An unknown shader is logged and replaced by the diffuse one. An empty texture name means no texture.
    [[nodiscard]] MaterialId SharedMaterial(std::string_view shader, const Color& color, std::string_view textureName);
    // The material of that name's content file, made once: every renderer that names it shares it.
    [[nodiscard]] MaterialId NamedMaterial(std::string_view name);

private:
    [[nodiscard]] TextureId Fallback();
    [[nodiscard]] Result<Image> ReadTexture(std::string_view name) const;

    RenderScene& renderScene;
    std::string folder;
    std::map<std::string, MeshId, std::less<>> primitives;
    std::map<std::string, TextureId, std::less<>> textures;
    std::map<std::string, SpriteId, std::less<>> sprites;
    std::map<std::string, MaterialId, std::less<>> materials;
    std::map<std::string, MaterialId, std::less<>> namedMaterials;
    TextureId fallback;
};

} // namespace facility
