#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/services/render/RenderScene.hpp"

namespace facility {
class LoadedModel;
}

namespace facility {

// The meshes, textures, sprites and materials that templates name, made once in a render scene and shared by
// every renderer that names them. Textures are read from "<content>/textures/<name>.png" (or ".jpg"), materials
// from "<content>/materials/<name>.json" (see MaterialFile.hpp); a name that cannot be read gives a white
// stand-in texture or a plain diffuse material and one warning, so a missing file never stops the game.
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

    // With `texturePixels` false, textures read from files keep their name and size only (see
    // RenderScene::CreateTextureOfSize).
    RenderAssets(RenderScene& scene, std::string contentFolder, bool texturePixels = true);
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // Reads the files of every material and texture of the content on a worker thread, so that a level built later
    // finds them read instead of reading them between its frames. Only the files' bytes are handed over: the
    // textures and materials are still made on first use, here. The first texture or material after this call
    // waits for the worker; a file it did not read is read on use, which reports why it cannot be.
    void ReadAhead();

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
    // Made once per model; null for a model without a mesh.
    [[nodiscard]] const ModelMesh* Model(const LoadedModel& model);

private:
    // What a shared material is made from; a colour channel by its bits, every NaN as one.
    struct MaterialKey {
        std::string shader;
        std::array<std::uint32_t, 4> color{};
        std::string texture;
    };
    struct MaterialKeyView {
        std::string_view shader;
        std::array<std::uint32_t, 4> color{};
        std::string_view texture;
    };
    struct MaterialKeyOrder {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            return Fields(a) < Fields(b);
        }
        // Both key forms as views, so an owned key and a view compare alike.
        template <typename Key>
        static std::tuple<std::string_view, const std::array<std::uint32_t, 4>&, std::string_view>
        Fields(const Key& key)
        {
            return {key.shader, key.color, key.texture};
        }
    };

    using FileBytes = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

    [[nodiscard]] TextureId Fallback();
    [[nodiscard]] Result<Image> ReadTexture(std::string_view name);
    // The bytes the worker of ReadAhead read for the file, handed over once, after waiting for the worker if it is
    // still reading; none for a file it did not read.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> TakeReadAhead(const std::filesystem::path& path);

    RenderScene& renderScene;
    std::string folder;
    bool decodeTextures = true;
    std::map<std::string, MeshId, std::less<>> primitives;
    std::map<std::string, TextureId, std::less<>> textures;
    std::map<std::string, SpriteId, std::less<>> sprites;
    std::map<MaterialKey, MaterialId, MaterialKeyOrder> materials;
    std::map<std::string, MaterialId, std::less<>> namedMaterials;
    std::map<std::string, ModelMesh, std::less<>> models;
    TextureId fallback;
    // What the worker of ReadAhead read, by path, once it is done; each file is handed over once.
    FileBytes readAhead;
    // Last, so that the worker is waited for before anything it reads from goes.
    std::future<FileBytes> readingAhead;
};

} // namespace facility
