#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class TunnelMaze;

// The maintenance tunnels inside "room2tunnel": the room's generator builds the maze from small tunnel tiles
// the moment the room is placed by name, drawing from the shared generator, so the map seed fixes the maze too.
// Every tile is a registry template with a level object, so a restored game re-creates its maze tile by tile.
class MTGenerator final : public Behaviour {
    FACILITY_COMPONENT(MTGenerator)

    // Tiles by kind: dead end, straight, corner, three-way, four-way, straight with an elevator shaft, entrance.
    std::vector<TemplateRef> OBJTunnel = std::vector<TemplateRef>(7);
    // The elevator machinery put into the first two elevator tiles.
    std::vector<TemplateRef> elevators = std::vector<TemplateRef>(2);
    static constexpr int gridsz = 19;

    static constexpr std::string_view FailedMessage = "The maintenance tunnels could not be generated properly!";
    // The tiles that receive the elevators are the objects whose names begin with this.
    static constexpr std::string_view ElevatorTilePrefix = "mt_elevator";
    // Grid step between tile centres.
    static constexpr float TileSpacing = 5.1F;

    void VisitFields(FieldVisitor& fields) override;

    // Builds the maze as children of this object; the room stands unturned while it runs.
    void CreateMT();

private:
    void PlaceTiles(const TunnelMaze& maze);
    void PlaceElevators();
    [[nodiscard]] GameObject* FindTemplate(const std::vector<TemplateRef>& list, int index) const;
    static void ReportMissing(const std::vector<TemplateRef>& list, int index, std::vector<bool>& reported);
};

} // namespace facility
