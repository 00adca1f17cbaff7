#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/gameflow/ME_RoomData.hpp"

namespace facility {

class Camera;
class GameObject;
class LevelObject;
class SaveLoad;

// The map editor: the selected piece's preview follows the pointer over a grid of 20.5-unit cells; the primary
// button places a piece on a free cell or deletes the one on an occupied cell, the secondary button turns it by
// 90°. The layout is saved as a template, loaded back for editing or played. Game time stands still while
// editing.
class ME_Grid final : public Behaviour {
    FACILITY_COMPONENT(ME_Grid)

    std::string templateName;
    std::string RoomName; // the selected piece, a key of the object-template registry
    Handle<GameObject> Room;
    Handle<GameObject> Prev;
    Handle<GameObject> Target; // scene setting: the marker under the pointer
    Vector3 newPos{0.0F};
    float size = 20.5F;
    std::vector<ME_RoomData> UsedPositions; // the cells that hold a piece, in placing order
    bool Cellused = false;
    Handle<Camera> cam;     // scene setting
    Handle<GameObject> hud; // scene setting

    static constexpr int PrimaryButton = 0;
    static constexpr int SecondaryButton = 1;
    static constexpr float QuarterTurn = 90.0F;

    void VisitFields(FieldVisitor& fields) override;

    // Rebuilds the preview for RoomName.
    void ChangeRoom();
    void Save();
    // Plays the last saved file of templateName.
    void StartGame();
    void SaveAndPlay();
    // Replaces the pieces with the saved template's; a missing template changes nothing.
    void LoadTemplate();
    // The template-name field: the typed text, made fit to be a file name.
    void SetTemplateName(const std::string& typed);
    // The piece buttons.
    void SelectRoom(const std::string& name);

    // floor(value / size) × size: every point of a cell snaps to the cell's lower corner.
    [[nodiscard]] float Snap(float value) const;

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] SaveLoad* Saves() const;
    [[nodiscard]] bool CellMatches(const ME_RoomData& cell) const;
    // The placed piece nearest to the preview, among the grid's children, by local position.
    [[nodiscard]] LevelObject* NearestPiece() const;
    void TurnPiece();
    void PlaceOrDelete();
    void Point();
    // The pointer is over a raycast target of the interface.
    [[nodiscard]] bool OverInterface(const Vector2& pointer) const;
    void DestroyLights(GameObject& object) const;
};

} // namespace facility
