#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/facility/RoomFile.hpp"
#include "game/interfaces/CustomRoomLoader.hpp"

namespace facility {

class MeshFilter;
class MeshRenderer;
class RenderModule;
class RoomTemplate;

// Builds the player's custom rooms: every ".rt" file of the data folder's "rooms" folder becomes a room object
// below this one, named after its file, with its meshes and scripted entities standing at the file's coordinates.
// The loader and its rooms survive every scene load. A loader that starts while another one survives removes
// itself, so the rooms are built once a run.
//
// Each file is read under its own guard: a file that cannot be read whole, or whose entity lacks the parameter its
// name needs, builds no room and is logged, and the files after it still load. An entity of a type the game does
// not build is left out with a log line.
class RoomLoader final : public Behaviour, public CustomRoomLoader {
    FACILITY_COMPONENT(RoomLoader)

    // The full paths of the room files found, in listing order.
    std::vector<std::string> pathes;
    // Every room built, in reading order.
    std::vector<Handle<GameObject>> rooms;

    void VisitFields(FieldVisitor& fields) override;

    // Builds one room from one file.
    void Load(const std::string& path);

    // With the built-in content a mesh takes the main texture of the first material of the last `materials` entry
    // whose picture name contains the mesh's texture name; with a pack, the pack picture `GetTex` finds. A mesh
    // for which nothing is found is drawn untextured.
    void AssignRoomTextures() override;
    void DestroyWithRooms() override;

protected:
    void Start() override;

private:
    // A room mesh and the texture name its file gives.
    struct MeshTexture {
        Handle<MeshRenderer> renderer;
        std::string textureName;
    };

    [[nodiscard]] bool AnotherLoaderSurvives() const;
    // Fails when an entity lacks the parameter its name needs, which fails the file.
    Status Build(GameObject& room, RoomFile& file);
    // Takes the mesh's arrays.
    void BuildMesh(GameObject& room, RoomTemplate& rt, RoomFile::Mesh& mesh, std::size_t index);
    // The mesh from its arrays, drawn with a new material of its own.
    static void Show(MeshFilter& filter, MeshRenderer& renderer, RenderModule& render, RoomFile::Mesh& mesh);
    Status BuildEntity(GameObject& room, RoomTemplate& rt, const RoomFile::Entity& entity, std::size_t index);

    std::vector<MeshTexture> meshTextures;
};

} // namespace facility
