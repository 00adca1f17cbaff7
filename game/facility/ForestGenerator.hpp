#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/facility/ForestGrid.hpp"

namespace facility {

struct ForestTile;

// The forest: a separate area of up to 10 by 10 ground tiles with a door at each end, built from the map seed
// alone. It seeds the shared generator with the seed again before it starts, so whatever was drawn before, one
// seed always grows one forest.
class ForestGenerator final : public Behaviour {
    FACILITY_COMPONENT(ForestGenerator)

    // The forest that stands.
    struct Forest {
        ForestGrid grid;
        // The root object of the built forest.
        Handle<Transform> Forest_Pivot;
        int ID = 0;
    };

    Forest forest;
    // The number of the last forest built.
    int LastForestID = 0;
    // Large detail, ground detail, (unused), small detail, forest door.
    std::vector<TemplateRef> DetailMesh = std::vector<TemplateRef>(5);
    // Dead end, straight, corner, three-way and four-way ground tiles.
    std::vector<TemplateRef> TileMesh = std::vector<TemplateRef>(5);
    // The forest is built under this object.
    Handle<Transform> parent;

    static constexpr float TileSize = 19.5F;
    // The door keys of the row-0 and the row-9 door, and the spawn point each door's forest entity uses.
    static constexpr int FirstDoorKey = 3;
    static constexpr int SecondDoorKey = 2;
    static constexpr std::string_view SpawnPointName = "VYR860SpawnPoint";

    void VisitFields(FieldVisitor& fields) override;

    // Builds a new forest from the seed, replacing the one that stands.
    void Generate(int seed);
    void GenForestGrid(Forest& fr);
    void PlaceForest(Forest& fr, float x, float y, float z);

private:
    void PlaceTile(const ForestTile& tile, const Vector3& origin, Transform& pivot, std::vector<bool>& markedRows);
    void Decorate(GameObject& tile);
    void PlaceDoors(const Forest& fr, const Vector3& origin, Transform& pivot);
    void PlaceDoor(int column, bool firstRow, const Vector3& origin, Transform& pivot);
    // The box around every collider of the tile, a little wider; none when the tile has no collider.
    [[nodiscard]] static std::optional<Bounds> GroundReach(const GameObject& tile);
    [[nodiscard]] std::optional<Vector3> GroundBelow(const GameObject& tile, const std::optional<Bounds>& reach,
                                                     const Vector3& origin) const;
    GameObject* Template(const std::vector<TemplateRef>& list, int index);

    std::vector<std::string> reportedMissing;
};

} // namespace facility
