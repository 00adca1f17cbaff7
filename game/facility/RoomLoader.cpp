/*
 * Finds the custom room files, builds a room object from each and later gives the meshes their
 * textures. Start lets only one loader go on, collects the paths and passes each to Load, which
 * parses the file with RoomFile::Read and has Build create the mesh and entity objects. BuildMesh
 * also records each renderer with its texture name in meshTextures. AssignRoomTextures uses those
 * records in a separate step, because it needs the LoadFiles registry, which building does not.
 * The rooms hang below the loader's own object and share its lifetime.
 */
#include "game/facility/RoomLoader.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/facility/RoomFile.hpp"
#include "game/facility/RoomTemplate.hpp"
#include "game/facility/SaveObject.hpp"

namespace facility {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RoomsFolder = "rooms";
constexpr std::string_view RoomExtension = ".rt";
constexpr std::string_view VersionLine = "Room Save version: ";
constexpr std::string_view LoadedLine = "Room Loaded succesfully";
constexpr std::string_view ObjectType = "OBJECT";
constexpr std::string_view RoomMeshType = "ROOMMESH";

// With the built-in content: the main texture of the first material of the last `materials` entry whose picture
// name contains the texture name. With a pack: the first pack picture whose name holds the name up to its first ".".
TextureId TextureFor(const LoadFiles& registry, RenderModule& render, const std::string& textureName)
{
    if (!registry.original) {
        const PackTexture* picture = registry.GetTex(textureName);
        return picture != nullptr ? picture->texture : TextureId{};
    }
    // Searches from the back so that the last match wins, and passes over entries without
    // materials, which makes front() valid below. An empty texture name is contained in every
    // picture name and so takes the last entry that has materials.
    const auto last = std::find_if(registry.materials.rbegin(), registry.materials.rend(), [&](const auto& entry) {
        return entry.textureName.find(textureName) != std::string::npos && !entry.materials.empty();
    });
    if (last == registry.materials.rend()) {
        return {};
    }
    const Material* material = render.scene().FindMaterial(render.assets().NamedMaterial(last->materials.front()));
    return material != nullptr ? material->mainTexture.texture : TextureId{};
}

std::string Parameter(std::size_t index) { return "parameter " + std::to_string(index); }

} // namespace

const ComponentType& RoomLoader::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomLoader>("RoomLoader");
    return type;
}

// Exposes the two lists by name; meshTextures is not among the visited fields.
void RoomLoader::VisitFields(FieldVisitor& fields)
{
    fields.Field("pathes", pathes);
    fields.Field("rooms", rooms);
}

void RoomLoader::Start()
{
    // Checked before anything else, so a surplus loader creates no folder and reads no file.
    if (AnotherLoaderSurvives()) {
        scenes().Destroy(gameObject());
        return;
    }
    // Keeps the whole tree this object stands in, done before any room is added below it.
    scenes().DontDestroyOnLoad(transform().root().gameObject());
    const fs::path folder = scenes().services().Get<ContentFolders>().persistent / RoomsFolder;
    if (const Status created = CreateFolders(folder); !created) {
        Log::Error("The rooms folder " + folder.string() + " cannot be created: " + created.message());
        return;
    }
    Result<std::vector<std::string>> files = ListFolder(folder, {.kind = ListKind::Files, .extension = {}});
    if (!files) {
        Log::Error("The rooms folder " + folder.string() + " cannot be listed: " + files.error());
        return;
    }
    for (const std::string& file : *files) {
        // The comparison is exact in letter case, so "lab.rt" is taken and "lab.RT" is passed
        // over.
        if (file.ends_with(RoomExtension)) {
            pathes.push_back((folder / file).string());
        }
    }
    // Loading starts only after pathes is complete. Load returns nothing and logs its own
    // failures, so one bad file does not end the loop.
    for (const std::string& path : pathes) {
        Load(path);
    }
}

bool RoomLoader::AnotherLoaderSurvives() const
{
    for (const RoomLoader* loader : scenes().FindObjectsOfType<RoomLoader>(true)) {
        // The loader asking is skipped, as it may stand in the persistent scene itself.
        if (loader != this && loader->gameObject().scene().kind() == Scene::Kind::Persistent) {
            return true;
        }
    }
    return false;
}

// Goes from bytes to records to objects, leaving at the first failure. The size limit passed to
// the read is the one RoomFile::Read checks again.
void RoomLoader::Load(const std::string& path)
{
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, RoomFile::MaxFileBytes);
    if (!bytes) {
        Log::Error("The custom room " + path + " is left out: " + bytes.error());
        return;
    }
    RoomFile file = RoomFile::Read(*bytes);
    // The version and the notes are logged before the error is looked at, so the log shows how far
    // a faulty file was understood.
    if (file.version) {
        Log::Info(std::string(VersionLine) + std::to_string(*file.version));
    }
    for (const std::string& note : file.notes) {
        Log::Warning("The custom room " + path + ": " + note);
    }
    // A partly read file may still hold good records, but none are built; leaving here means no
    // room object has to be removed.
    if (file.error) {
        Log::Error("The custom room " + path + " is left out: " + file.error->reason + " (at byte " +
                   std::to_string(file.error->offset) + ")");
        return;
    }
    GameObject& room = scenes().CreateObject(RoomFile::RoomName(path));
    room.transform().SetParent(&transform(), true);
    // Build can fail with meshes and entities already made. They are children of the room, so it
    // is destroyed as a whole, and it enters rooms only after success.
    if (const Status built = Build(room, file); !built) {
        Log::Error("The custom room " + path + " is left out: " + built.message());
        scenes().Destroy(room);
        return;
    }
    rooms.emplace_back(room);
    Log::Info(LoadedLine);
}

Status RoomLoader::Build(GameObject& room, RoomFile& file)
{
    // The template comes first because the scripts of objects and entities point to it and are
    // listed in its objects.
    RoomTemplate& rt = room.AddComponent<RoomTemplate>();
    for (std::size_t i = 0; i < file.meshes.size(); ++i) {
        BuildMesh(room, rt, file.meshes[i], i);
    }
    for (std::size_t i = 0; i < file.entities.size(); ++i) {
        // Only an entity can fail the file; BuildMesh reports nothing back.
        if (Status built = BuildEntity(room, rt, file.entities[i], i); !built) {
            return built;
        }
    }
    return Status::Ok();
}

// Makes one object with filter, collider, script and renderer. An "OBJ" mesh becomes a scripted
// object with a convex collider, listed in the template; any other mesh is only marked with its
// type and is not listed.
void RoomLoader::BuildMesh(GameObject& room, RoomTemplate& rt, RoomFile::Mesh& mesh, std::size_t index)
{
    GameObject& object = scenes().CreateObject(RoomFile::MeshObjectName(mesh, index));
    auto& filter = object.AddComponent<MeshFilter>();
    auto& collider = object.AddComponent<MeshCollider>();
    // Must come before Show, which moves the vertices and indices out of the mesh.
    collider.SetMesh({.vertices = mesh.vertices, .subMeshes = {mesh.indices}});
    auto& script = object.AddComponent<SaveObject>();
    if (mesh.IsObject()) {
        collider.SetConvex(true);
        script.rt = rt;
        rt.objects.emplace_back(script);
        script.ObjectID = mesh.id;
        script.type = ObjectType;
        script.settings = mesh.parameters;
        // The script's template, id, type and settings are filled in before Init runs.
        script.Init();
        object.transform().SetPosition(mesh.position);
    } else {
        script.type = RoomMeshType;
    }
    auto& renderer = object.AddComponent<MeshRenderer>();
    // Find may give nothing, unlike a required service. The object then keeps its collider and
    // script but gets no drawn mesh or material.
    if (RenderModule* render = scenes().services().Find<RenderModule>()) {
        Show(filter, renderer, *render, mesh);
    }
    object.transform().SetParent(&room.transform(), true);
    // Show takes only the arrays, so the texture name is still intact here.
    meshTextures.push_back({renderer, mesh.textureName});
}

void RoomLoader::Show(MeshFilter& filter, MeshRenderer& renderer, RenderModule& render, RoomFile::Mesh& mesh)
{
    MeshData data{.name = filter.gameObject().name(),
                  .vertices = std::move(mesh.vertices),
                  .normals = std::move(mesh.normals),
                  .uv = std::move(mesh.uvs),
                  .uv2 = std::move(mesh.uvs2),
                  .subMeshes = {std::move(mesh.indices)}};
    // The bounds depend on the vertices, so they are computed after these have been moved in.
    data.RecalculateBounds();
    if (const Status shown = filter.SetMesh(std::move(data)); !shown) {
        Log::Warning("The custom room mesh " + filter.gameObject().name() + " is not drawn: " + shown.message());
    }
    // A material for each renderer lets AssignRoomTextures set one mesh's texture without changing
    // another's.
    if (Result<MaterialId> material = render.scene().CreateMaterial(ShaderNames::diffuse); material) {
        render.Own(renderer, *material);
        renderer.SetSharedMaterial(*material);
    }
}

// An unknown type returns Ok, so Build goes on with the next entity; a known type without its
// naming parameter returns an error, which ends the room.
Status RoomLoader::BuildEntity(GameObject& room, RoomTemplate& rt, const RoomFile::Entity& entity, std::size_t index)
{
    const std::string which = "entity " + std::to_string(index) + " of type \"" + entity.type + "\"";
    if (!RoomFile::IsBuiltType(entity.type)) {
        Log::Warning("The custom room " + room.name() + " leaves out its " + which + ", which the game does not build");
        return Status::Ok();
    }
    const std::optional<std::string> name = RoomFile::EntityObjectName(entity);
    if (!name) {
        // The index must match the one EntityObjectName reads. Counting starts at zero, so a
        // "DOORGENERATOR" with a single parameter is reported as lacking "parameter 1".
        return Status::Error("its " + which + " lacks the " + Parameter(entity.type == "DOORGENERATOR" ? 1 : 0) +
                             " its name needs");
    }
    GameObject& object = scenes().CreateObject(*name, &room.transform());
    object.transform().SetPosition(entity.position);
    object.transform().SetEulerAngles(entity.rotation);
    object.transform().SetLocalScale(entity.scale);
    auto& script = object.AddComponent<SaveObject>();
    script.rt = rt;
    rt.objects.emplace_back(script);
    script.ObjectID = entity.id;
    script.type = entity.type;
    script.settings = entity.parameters;
    script.Init();
    return Status::Ok();
}

// Does nothing while the registry or the render module is absent. meshTextures is kept, so a later
// call can still assign the textures.
void RoomLoader::AssignRoomTextures()
{
    const LoadFiles* registry = LoadFiles::instance.Get();
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (registry == nullptr || render == nullptr) {
        return;
    }
    for (const MeshTexture& mesh : meshTextures) {
        // Records are not removed when Load destroys a failed room, so a handle without a renderer
        // is passed over.
        if (MeshRenderer* renderer = mesh.renderer.Get()) {
            renderer->sharedMaterial().mainTexture =
                TextureRef{.texture = TextureFor(*registry, *render, mesh.textureName)};
        }
    }
}

// The rooms were parented below this object by Load, so they go with it.
void RoomLoader::DestroyWithRooms() { scenes().Destroy(gameObject()); }

} // namespace facility
