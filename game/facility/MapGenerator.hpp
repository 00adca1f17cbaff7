#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/facility/FacilityLayout.hpp"
#include "game/facility/RoomAssignment.hpp"
#include "game/facility/RoomCandidate.hpp"
#include "game/interfaces/FacilityBuilder.hpp"

namespace facility {

class RoomOverlapGrid;
class Rooms;
class VYRLoading;

// Builds a new game's facility from its seed: the layout, then one grid row of rooms per frame from the top
// row down, each room placed below a placeholder that carries its networked identity; after the last row the
// rooms are boxed, overlapping rooms are repaired a second later, and a second after that the loading screen
// hears that the rooms stand.
class MapGenerator final : public Behaviour, public FacilityBuilder {
    FACILITY_COMPONENT(MapGenerator)

    // Written by the loading screen before the routine starts.
    int randomSeed = 0;
    // The placeholder template: an empty object with a Rooms and the networked room identity.
    TemplateRef roomTemplate;
    // Switched off when the level is done.
    Handle<GameObject> roomsObject;
    // The rooms this run placed, in placing order.
    std::vector<Handle<Rooms>> spawnedRooms;
    // The loading screen that receives the progress.
    Handle<VYRLoading> vyrloading;

    void VisitFields(FieldVisitor& fields) override;

    void SetRandomSeed(int seed) override { randomSeed = seed; }
    // The whole build as one routine. The layout runs at once; row 17 is placed at the end of that frame and
    // every further row at the end of the next one.
    Routine CreateMap();
    // The same, reporting to the loading screen that starts it on itself.
    Routine CreateMap(VYRLoading& loading) override;

    // Places the room for one cell below a new placeholder at `position`: by name when one is given and a
    // template matches, else by weight among the zone's templates of that shape. Null when none fits.
    GameObject* CreateRoom(int zone, int roomshape, const Vector3& position, const std::string& name);

    // The overlap repair, 1 s after the last row; then waitNew3 1 s later.
    void waitNew();
    // Removes the room boxes, builds the forest and tells the loading screen the rooms stand.
    void waitNew3();
    // Turns straights around and swaps rooms of one shape and zone until their entry volumes no longer
    // overlap, where that helps.
    void CheckOverlap();
    // Some room of the grid other than `r` overlaps `r`.
    bool ForOverlap(const Rooms& r, const RoomOverlapGrid& grid) const;
    // The entry volumes of the two rooms, at 0.95 of their size, intersect, unless the rooms opt out.
    bool IsOverlaping(const Rooms& r1, const Rooms& r2) const;

    [[nodiscard]] const FacilityLayout& layout() const { return facilityLayout; }
    // The grid row the routine places next.
    [[nodiscard]] int row() const { return y; }
    // The rooms are placed, repaired and reported.
    [[nodiscard]] bool roomsStand() const { return standing; }

private:
    void InstanceRow(int row);
    void InstanceCell(const CellPlan& cell);
    void FinishRows();
    void ReadRoomTemplates();
    void Report(float progress);

    FacilityLayout facilityLayout;
    std::optional<RoomAssignment> assignment;
    std::vector<RoomCandidate> candidates;
    std::vector<Handle<GameObject>> candidateTemplates;
    std::vector<std::string> placedNames;
    int y = 0;
    bool standing = false;
};

} // namespace facility
