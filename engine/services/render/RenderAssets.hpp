#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/services/render/RenderScene.hpp"

namespace facility {
class LoadedModel;
}

namespace facility {

// The meshes, textures, sprites and materials that templates name, made once in a render scene and shared by
// every renderer that names them. Textures are read from "<content>/textures/<name>.png" (or ".jpg"); a name
// that cannot be read gives a white stand-in texture and one warning, so a missing picture never stops the game.
class RenderAssets {
public:
    // The drawn mesh of a model (its first), with a material for each sub-mesh. A skinned mesh stays as it was
    // bound and keeps the bounds of the vertices each joint moves; a mesh without a skin is placed where its node
    // stands in the model.
    struct ModelMesh {
        MeshId mesh{};
        std::vector<MaterialId> materials{};
        int node = -1;
        int skin = -1;
        // One per joint of the skin: the bind-pose bounds of the vertices the joint weighs on, if any.
        std::vector<std::optional<Bounds>> jointBounds{};
    };

    RenderAssets(RenderScene& scene, std::string contentFolder);

    // A built-in shape (see PrimitiveMeshes.hpp); empty, with an error line, for an unknown name.
    [[nodiscard]] MeshId Primitive(std::string_view name);
    [[nodiscard]] TextureId Texture(std::string_view name);
    // The whole texture as a sprite named after it, pivot in the middle, 100 pixels per unit.
    [[nodiscard]] SpriteId Sprite(std::string_view textureName);
    // One material for each shader, colour and texture: a write to it shows on every renderer that uses it.
    // An unknown shader is logged and replaced by the diffuse one. An empty texture name means no texture.
    [[nodiscard]] MaterialId SharedMaterial(std::string_view shader, const Color& color, std::string_view textureName);
    // Made once per model; null for a model without a mesh.
    [[nodiscard]] const ModelMesh* Model(const LoadedModel& model);

private:
    [[nodiscard]] TextureId Fallback();
    [[nodiscard]] Result<Image> ReadTexture(std::string_view name) const;

    RenderScene& renderScene;
    std::string folder;
    std::map<std::string, MeshId, std::less<>> primitives;
    std::map<std::string, TextureId, std::less<>> textures;
    std::map<std::string, SpriteId, std::less<>> sprites;
    std::map<std::string, MaterialId, std::less<>> materials;
    std::map<std::string, ModelMesh, std::less<>> models;
    TextureId fallback;
};

} // namespace facility
