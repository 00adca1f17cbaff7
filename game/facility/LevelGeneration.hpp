#pragma once

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/facility/Room.hpp"

namespace facility {

// The random-walk layout of one zone: from a start cell it grows a connected set of cells over a square grid,
// marks which neighbours each cell has, and puts a cell object on every occupied cell, whose cell component
// then places its room. Two seconds later the layout is turned to lie on the ground and the zone's room root is
// hidden. Nothing in the game starts it; a scene that carries it does.
class LevelGeneration final : public Behaviour {
    FACILITY_COMPONENT(LevelGeneration)

    // Grid index (x + gridSizeX, y + gridSizeY) of an occupied cell.
    using GridIndex = std::pair<int, int>;

    Vector2 worldSize{1000.0F, 1000.0F}; // half the grid's width and height in cells
    // The occupied cells by grid index; the grid is kept sparse, and walking it in key order visits the entries
    // with the first index outer and the second inner, as a full array would.
    std::map<GridIndex, Room> rooms;
    std::vector<Vector2> takenPositions; // the occupied cells, the newest first
    int gridSizeX = 0;
    int gridSizeY = 0;
    int numberOfRooms = 40;
    TemplateRef roomWhiteObj; // the cell object, carrying a MapSpriteSelector
    int zone = 0;

    static constexpr float CellPitch = 20.48F;
    static constexpr double FinishingDelay = 2.0;

    void VisitFields(FieldVisitor& fields) override;

    // A free cell next to an occupied one.
    [[nodiscard]] Vector2 NewPosition() const;
    // The same, preferring bases at the end of a branch.
    [[nodiscard]] Vector2 SelectiveNewPosition() const;
    // How many of the four orthogonal neighbours of `position` are in `usedPositions`.
    [[nodiscard]] static int NumberOfNeighbors(const Vector2& position, const std::vector<Vector2>& usedPositions);
    // Turns the layout onto the ground, hides the zone's room root and removes this component.
    Routine Co_WaitForSeconds(double seconds);

protected:
    void Start() override;

private:
    void CreateRooms();
    void SetRoomDoors();
    void DrawMap();
    [[nodiscard]] GridIndex IndexOf(const Vector2& position) const;
    [[nodiscard]] bool Occupied(const Vector2& position) const;
    [[nodiscard]] bool InsideGrid(const Vector2& position) const;
    // A cell one step from a random occupied base; `branchEnds` redraws bases with more than one neighbour.
    [[nodiscard]] Vector2 StepFromBase(bool branchEnds, int& baseDraws) const;
    [[nodiscard]] std::string_view ZoneRootTag() const;
};

} // namespace facility
