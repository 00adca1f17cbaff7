/*
 * Turns asset names into ids in the render scene, building an asset at its first request and
 * answering later ones from a cache. Materials pull in their textures, sprites their texture, and
 * models their mesh and materials. Files may be read ahead on another thread, which gathers bytes
 * only; the first file lookup waits for it, and parsing and creation stay with the caller. A
 * texture or named material that cannot be loaded is replaced by a white or plain one, cached
 * under the same name, so its warning comes once.
 */
#include "engine/services/render/RenderAssets.hpp"

#include <bit>
#include <cmath>
#include <filesystem>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/model/LoadedModel.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/MaterialFile.hpp"
#include "engine/services/render/PrimitiveMeshes.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

namespace {

constexpr std::size_t maxTextureFileBytes = 32U * 1024U * 1024U;
constexpr std::array<const char*, 2> textureExtensions = {".png", ".jpg"};

// Asset names come from data files: a plain name, never a path out of the content folder.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

// Gives a channel as bits for the material cache's key. NaNs of different patterns become one, so
// they share a key, while 0.0 and -0.0 remain different keys.
std::uint32_t ChannelBits(float channel)
{
    return std::isnan(channel) ? 0x7FC00000U : std::bit_cast<std::uint32_t>(channel);
}

std::array<std::uint32_t, 4> ColorBits(const Color& color)
{
    return {ChannelBits(color.r), ChannelBits(color.g), ChannelBits(color.b), ChannelBits(color.a)};
}

// The node's placement in the model, through its parents.
Matrix4 NodeMatrix(const ModelData& model, int node)
{
    Matrix4 matrix(1.0F);
    // The step count ends the walk even if the parents form a loop. Each parent is multiplied on
    // the left, so the node's own placement applies first and the root's last.
    for (std::size_t steps = 0; node >= 0 && steps < model.nodes.size(); ++steps) {
        const ModelNode& at = model.nodes[static_cast<std::size_t>(node)];
        matrix = TrsMatrix(at.position, at.rotation, at.scale) * matrix;
        node = at.parent;
    }
    return matrix;
}

void PlaceMesh(MeshData& mesh, const Matrix4& matrix)
{
    // The inverse transpose keeps normals at right angles to their surface under uneven scale:
    // scaling x by 2 turns (1,1,0) into (0.5,1,0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (Vector3& vertex : mesh.vertices) {
        vertex = Vector3(matrix * Vector4(vertex, 1.0F));
    }
    for (Vector3& normal : mesh.normals) {
        normal = Normalized(normalMatrix * normal);
    }
}

// Gives each joint a box around the vertices it moves, in the mesh's own space. A vertex weighted
// to two joints grows both boxes; a joint that moves none keeps an empty optional.
std::vector<std::optional<Bounds>> JointBounds(const MeshData& mesh, std::size_t joints)
{
    std::vector<std::optional<Bounds>> bounds(joints);
    for (std::size_t v = 0; v < mesh.jointIndices.size(); ++v) {
        for (int c = 0; c < 4; ++c) {
            const std::size_t joint = mesh.jointIndices[v][static_cast<std::size_t>(c)];
            // Unused slots have weight 0 and may name any joint, so they must not grow a box; an
            // index beyond the skin is skipped too.
            if (mesh.jointWeights[v][c] <= 0.0F || joint >= joints) {
                continue;
            }
            if (bounds[joint]) {
                bounds[joint]->Encapsulate(mesh.vertices[v]);
            } else {
                bounds[joint] = Bounds::FromMinMax(mesh.vertices[v], mesh.vertices[v]);
            }
        }
    }
    return bounds;
}

} // namespace

RenderAssets::RenderAssets(RenderScene& scene, std::string contentFolder, bool texturePixels)
    : renderScene(scene), folder(std::move(contentFolder)), decodeTextures(texturePixels)
{}

void RenderAssets::ReadAhead()
{
    // A read-ahead whose result has not been collected yet makes a second call do nothing.
    if (readingAhead.valid()) {
        return;
    }
    // The folder is copied into the task, so the thread touches no member of this object.
    readingAhead = std::async(std::launch::async, [contentFolder = std::filesystem::path(folder)] {
        // Only the files' bytes: the ids of what is made from them belong to the main thread's render scene.
        FileBytes read;
        const auto readFolder = [&read, &contentFolder](std::string_view subfolder, const char* extension,
                                                        std::size_t maxBytes) {
            const std::filesystem::path at = contentFolder / subfolder;
            const Result<std::vector<std::string>> names = ListFolder(at, {ListKind::Files, extension});
            if (!names.ok()) {
                return;
            }
            for (const std::string& name : *names) {
                const std::filesystem::path path = at / name;
                // A file that fails to read is left out; its later lookup goes to the disk itself
                // and reports the error there.
                if (Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, maxBytes); bytes.ok()) {
                    read.emplace(path.string(), std::move(bytes).value());
                }
            }
        };
        readFolder("materials", ".json", MaterialFile::maxBytes);
        for (const char* extension : textureExtensions) {
            readFolder("textures", extension, maxTextureFileBytes);
        }
        return read;
    });
}

std::optional<std::vector<std::uint8_t>> RenderAssets::TakeReadAhead(const std::filesystem::path& path)
{
    // The first lookup waits here for the whole read-ahead. Taking the result leaves the future
    // invalid, so later lookups go straight to the map.
    if (readingAhead.valid()) {
        readAhead = readingAhead.get();
    }
    // The key is the path as text, so callers must join folder, subfolder and file name just as
    // ReadAhead does, or the bytes are not found.
    const auto found = readAhead.find(path.string());
    if (found == readAhead.end()) {
        return std::nullopt;
    }
    // The bytes are handed out once and their entry is dropped, which frees the memory; the caches
    // of ids answer repeated requests.
    std::vector<std::uint8_t> bytes = std::move(found->second);
    readAhead.erase(found);
    return bytes;
}

MeshId RenderAssets::Primitive(std::string_view name)
{
    if (const auto found = primitives.find(name); found != primitives.end()) {
        return found->second;
    }
    std::optional<MeshData> mesh = PrimitiveMesh(name);
    if (!mesh) {
        // A failure is not cached here, so every request for an unknown name logs again.
        Log::Error("no primitive mesh named '" + std::string(name) + "'");
        return {};
    }
    const MeshId id = *renderScene.CreateMesh(std::move(*mesh));
    primitives.emplace(std::string(name), id);
    return id;
}

TextureId RenderAssets::Texture(std::string_view name)
{
    if (const auto found = textures.find(name); found != textures.end()) {
        return found->second;
    }
    Result<Image> image = ReadTexture(name);
    TextureId id;
    if (image.ok()) {
        image->name = std::string(name);
        // Without decoding the image carries its size but no pixels, which is enough for a sprite
        // to get its rectangle.
        id = decodeTextures ? *renderScene.CreateTexture(std::move(image).value())
                            : *renderScene.CreateTextureOfSize(std::move(image).value());
    } else {
        Log::Warning("texture '" + std::string(name) + "' not loaded (" + image.error() + "); using a white one");
        id = Fallback();
    }
    // The white texture is stored under the missing name as well, so the file is not looked for
    // again.
    textures.emplace(std::string(name), id);
    return id;
}

SpriteId RenderAssets::Sprite(std::string_view textureName)
{
    if (const auto found = sprites.find(textureName); found != sprites.end()) {
        return found->second;
    }
    const TextureId texture = Texture(textureName);
    // The rectangle covers the whole texture in pixels; for a texture that failed to load it is 1
    // by 1.
    const Image* image = renderScene.FindTexture(texture);
    const SpriteId id = renderScene.CreateSprite(
        {.name = std::string(textureName),
         .texture = texture,
         .rect = {0.0F, 0.0F, static_cast<float>(image->width), static_cast<float>(image->height)}});
    sprites.emplace(std::string(textureName), id);
    return id;
}

// Callers asking for the same shader, colour and texture get the same id, so a change made to that
// material shows on all of them.
MaterialId RenderAssets::SharedMaterial(std::string_view shader, const Color& color, std::string_view textureName)
{
    const MaterialKeyView key{shader, ColorBits(color), textureName};
    if (const auto found = materials.find(key); found != materials.end()) {
        return found->second;
    }
    Result<MaterialId> made = renderScene.CreateMaterial(shader);
    if (!made.ok()) {
        Log::Error("no shader named '" + std::string(shader) + "'; drawing with " + std::string(ShaderNames::diffuse));
        // The diffuse material is cached under the shader name that was asked for, so the error is
        // logged once for each key.
        made = renderScene.CreateMaterial(ShaderNames::diffuse);
    }
    Material& material = *renderScene.FindMaterial(*made);
    material.color = color;
    if (!textureName.empty()) {
        material.mainTexture = {Texture(textureName), {}};
    }
    materials.emplace(MaterialKey{std::string(shader), key.color, std::string(textureName)}, *made);
    return *made;
}

MaterialId RenderAssets::NamedMaterial(std::string_view name)
{
    if (const auto found = namedMaterials.find(name); found != namedMaterials.end()) {
        return found->second;
    }
    // Starts as an error, so a name that fails the check below takes the same path as an
    // unreadable file and no file is opened for it.
    Result<MaterialFile> file = Result<MaterialFile>::Error("not a plain material name");
    const std::filesystem::path path = std::filesystem::path(folder) / "materials" / (std::string(name) + ".json");
    if (IsPlainName(name)) {
        std::optional<std::vector<std::uint8_t>> readBefore = TakeReadAhead(path);
        const Result<std::vector<std::uint8_t>> bytes =
            readBefore ? std::move(*readBefore) : ReadFileBytes(path, MaterialFile::maxBytes);
        file = bytes
                   ? MaterialFile::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                         path.filename().string())
                   : Result<MaterialFile>::Error(bytes.error());
    }
    if (!file) {
        Log::Warning("material '" + std::string(name) + "' not loaded (" + file.error() + "); using a plain one");
        file = MaterialFile{};
    }
    const MaterialId id = *renderScene.CreateMaterial(file->shader);
    Material& material = *renderScene.FindMaterial(id);
    material.name = std::string(name);
    material.color = file->color;
    material.blend = file->blend;
    material.mainTextureScale = file->textureScale;
    const std::pair<std::string_view, const std::string*> maps[] = {{"_MainTex", &file->mainTexture},
                                                                    {normalMapProperty, &file->normalMap},
                                                                    {specularMapProperty, &file->specularMap},
                                                                    {lightMapProperty, &file->lightMap}};
    for (const auto& [property, texture] : maps) {
        // An empty name means no map; looking it up would warn and bind the white texture.
        if (!texture->empty()) {
            material.SetTexture(property, {Texture(*texture), {}});
        }
    }
    // A negative value leaves the material as it was created; 0 is a real setting and is written.
    // The same holds for glossiness.
    if (file->specular >= 0.0F) {
        material.SetFloat(specularProperty, file->specular);
    }
    if (file->glossiness >= 0.0F) {
        material.SetFloat(glossinessProperty, file->glossiness);
    }
    namedMaterials.emplace(std::string(name), id);
    return id;
}

TextureId RenderAssets::Fallback()
{
    if (!fallback) {
        fallback = *renderScene.CreateTexture(Image{"white", 1, 1, {255, 255, 255, 255}});
    }
    return fallback;
}

Result<Image> RenderAssets::ReadTexture(std::string_view name)
{
    if (!IsPlainName(name)) {
        return Result<Image>::Error("not a plain texture name");
    }
    const std::filesystem::path textureFolder = std::filesystem::path(folder) / "textures";
    // Extensions are tried in order, so with both stone.png and stone.jpg present the PNG wins.
    // Only a missing file moves on to the next one: a file that exists but cannot be read or
    // decoded ends the search with its error.
    for (const char* extension : textureExtensions) {
        const std::filesystem::path path = textureFolder / (std::string(name) + extension);
        std::optional<std::vector<std::uint8_t>> readBefore = TakeReadAhead(path);
        if (!readBefore && !std::filesystem::exists(path)) {
            continue;
        }
        Result<std::vector<std::uint8_t>> bytes =
            readBefore ? std::move(*readBefore) : ReadFileBytes(path, maxTextureFileBytes);
        if (!bytes.ok()) {
            return Result<Image>::Error(bytes.error());
        }
        return decodeTextures ? DecodeImage(*bytes) : ReadImageSize(*bytes);
    }
    return Result<Image>::Error("no such file in " + textureFolder.string());
}

// Uploads the mesh of one node and remembers it by the model's name, so two models with the same
// name share the first one's result. Gives null when there is no mesh to draw.
const RenderAssets::ModelMesh* RenderAssets::Model(const LoadedModel& model)
{
    if (const auto found = models.find(model.name()); found != models.end()) {
        return found->second.mesh ? &found->second : nullptr;
    }
    // The entry is made before anything can fail, so a failed model stays in the cache without a
    // mesh and later calls return null without trying again.
    ModelMesh& made = models[model.name()];
    const ModelData& data = model.data();
    made.node = data.FirstMeshNode();
    if (made.node < 0) {
        return nullptr;
    }
    const ModelNode& node = data.nodes[static_cast<std::size_t>(made.node)];
    const auto& source = data.meshes[static_cast<std::size_t>(node.mesh)];
    MeshData mesh = source.data;
    // A skin of -1 marks a rigid mesh, also when the mesh has weights but its node names no skin.
    made.skin = mesh.IsSkinned() ? node.skin : -1;
    if (made.skin >= 0) {
        made.jointBounds = JointBounds(mesh, data.skins[static_cast<std::size_t>(made.skin)].joints.size());
    } else {
        // A rigid mesh loses its joint data and has the node's placement worked into its vertices,
        // so it can be drawn without the node tree. A skinned one keeps its vertices as they are,
        // since its joints place them.
        mesh.jointIndices.clear();
        mesh.jointWeights.clear();
        PlaceMesh(mesh, NodeMatrix(data, made.node));
    }
    // Materials keep the order of the source list, and a negative index gets plain white. Equal
    // colours end up sharing one material.
    for (const int material : source.materials) {
        const Color color = material >= 0 ? data.materials[static_cast<std::size_t>(material)].baseColor : Color(1.0F);
        made.materials.push_back(SharedMaterial(ShaderNames::diffuse, color, {}));
    }
    Result<MeshId> uploaded = renderScene.CreateMesh(std::move(mesh));
    if (!uploaded.ok()) {
        Log::Error("model '" + model.name() + "': " + uploaded.error());
        return nullptr;
    }
    // Set last, since a filled mesh id is what the lookup at the top takes as success.
    made.mesh = *uploaded;
    return &made;
}

} // namespace facility
