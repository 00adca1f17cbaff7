/*
 * Runs the map editor's grid: each frame it handles the pointer buttons, then moves the marker and
 * the preview to the cell under the pointer. Buttons are handled first, so a press acts on the
 * cell where the preview stood at the end of the last frame. Occupied cells are kept in
 * UsedPositions as local x and z only, and the piece itself is found as the child nearest to the
 * preview. Room is the template to copy and Prev its preview; ChangeRoom sets both together, and
 * without a preview no cell matches and nothing is placed. Saving, loading and playing go through
 * the scene's SaveLoad under templateName.
 */
#include "game/facility/ME_Grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/TypedFileName.hpp"

namespace facility {

namespace {

// Two positions name the same cell when they are this close, as the engine compares vectors.
constexpr float CellTolerance = 1e-5F;

} // namespace

const ComponentType& ME_Grid::StaticType()
{
    static const ComponentType type = ComponentType::Define<ME_Grid>("ME_Grid")
                                          .Method("ChangeRoom", &ME_Grid::ChangeRoom)
                                          .Method("Save", &ME_Grid::Save)
                                          .Method("StartGame", &ME_Grid::StartGame)
                                          .Method("SaveAndPlay", &ME_Grid::SaveAndPlay)
                                          .Method("LoadTemplate", &ME_Grid::LoadTemplate);
    return type;
}

void ME_Grid::VisitFields(FieldVisitor& fields)
{
    fields.Field("templateName", templateName);
    fields.Field("RoomName", RoomName);
    fields.Field("Room", Room);
    fields.Field("Prev", Prev);
    fields.Field("Target", Target);
    fields.Field("newPos", newPos);
    fields.Field("size", size);
    fields.Field("Cellused", Cellused);
    fields.Field("cam", cam);
    fields.Field("hud", hud);
}

void ME_Grid::Start()
{
    ChangeRoom();
    // Stops game time for the editing session; StartGame sets it back to 1.
    scenes().time().SetTimeScale(0.0F);
}

void ME_Grid::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (input == nullptr) {
        return;
    }
    // A press on the editor's own buttons is theirs: it neither turns, places nor deletes the piece below them.
    const bool onGrid = !OverInterface(input->PointerPosition());
    if (onGrid && input->GetPointerDown(SecondaryButton)) {
        TurnPiece();
    }
    // Cellused marks a press that deleted a piece, and letting go ends it. The release is read
    // before the new press, so a release and a press in the same frame still count as two separate
    // actions.
    if (Cellused && input->GetPointerUp(PrimaryButton)) {
        Cellused = false;
    }
    if (onGrid && input->GetPointerDown(PrimaryButton)) {
        PlaceOrDelete();
    }
    Point();
    // The marker's local position is snapped and then used as the preview's local position, so the
    // marker's parent must share the grid's frame for the two to line up. The height in newPos is
    // left as it is.
    if (const GameObject* target = Target.Get()) {
        const Vector3 local = target->transform().localPosition();
        newPos.x = Snap(local.x);
        newPos.z = Snap(local.z);
    }
    if (GameObject* preview = Prev.Get()) {
        preview->transform().SetLocalPosition(newPos);
    }
}

// Floor keeps cells equally wide on both sides of zero: with size 20.5, 30 gives 20.5 and -5 gives
// -20.5, where truncation would put -5 into cell 0. size must not be zero.
float ME_Grid::Snap(float value) const { return std::floor(value / size) * size; }

// The old preview goes first, so an unknown RoomName leaves the editor with no piece selected
// instead of a stale one.
void ME_Grid::ChangeRoom()
{
    if (GameObject* old = Prev.Get()) {
        scenes().Destroy(*old);
    }
    Prev = nullptr;
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    Room = registry != nullptr ? registry->GetObject(RoomName) : nullptr;
    const GameObject* room = Room.Get();
    if (room == nullptr) {
        return;
    }
    GameObject& preview = scenes().Instantiate(*room);
    preview.transform().SetParent(&transform(), true);
    // The preview is for show: it loses its lights, and without its LevelObject it does not count
    // as a placed piece in the searches for that component.
    DestroyLights(preview);
    if (LevelObject* marker = preview.GetComponent<LevelObject>()) {
        scenes().Destroy(*marker);
    }
    Prev = preview;
}

void ME_Grid::SelectRoom(const std::string& name)
{
    RoomName = name;
    ChangeRoom();
}

void ME_Grid::SetTemplateName(const std::string& typed) { templateName = TypedFileName(typed); }

void ME_Grid::Save()
{
    if (SaveLoad* saves = Saves()) {
        saves->SaveTemplate(templateName);
    }
}

// The preview is removed before the level is loaded so that it does not stand in the played level.
// The editor's own object is switched off last, after time runs again; this happens even when no
// SaveLoad is found.
void ME_Grid::StartGame()
{
    if (GameObject* preview = Prev.Get()) {
        scenes().Destroy(*preview);
    }
    Prev = nullptr;
    if (GameObject* shown = hud.Get()) {
        shown->SetActive(true);
    }
    if (SaveLoad* saves = Saves()) {
        saves->LoadTemplate(templateName, false);
    }
    scenes().time().SetTimeScale(1.0F);
    gameObject().SetActive(false);
}

void ME_Grid::SaveAndPlay()
{
    // Saving must come first, because StartGame loads the stored file and not the pieces on the
    // grid.
    Save();
    StartGame();
}

void ME_Grid::LoadTemplate()
{
    SaveLoad* saves = Saves();
    // Tested before anything is destroyed, so a mistyped name never costs the pieces on the grid.
    if (saves == nullptr || !saves->TemplateExists(templateName)) {
        Log::Warning("ME_Grid: no template \"" + templateName + "\" to load");
        return;
    }
    // This searches the whole scene, so level objects that are not children of the grid are
    // destroyed too.
    for (const LevelObject* marker : scenes().FindObjectsOfType<LevelObject>()) {
        scenes().Destroy(marker->gameObject());
    }
    saves->LoadTemplate(templateName, true);
    ChangeRoom();
}

// Callers must test the result: null means the scene has none, which is logged here.
SaveLoad* ME_Grid::Saves() const
{
    SaveLoad* saves = scenes().FindObjectOfType<SaveLoad>(true);
    if (saves == nullptr) {
        Log::Error("ME_Grid: the scene has no SaveLoad");
    }
    return saves;
}

bool ME_Grid::CellMatches(const ME_RoomData& cell) const
{
    const GameObject* preview = Prev.Get();
    if (preview == nullptr) {
        return false;
    }
    // Compares at height 0, so the preview has to sit at local height 0 for a cell to match. The
    // tolerance can be tiny because both sides come from the same snapping.
    return glm::distance(Vector3(cell.posx, 0.0F, cell.posz), preview->transform().localPosition()) < CellTolerance;
}

LevelObject* ME_Grid::NearestPiece() const
{
    const GameObject* preview = Prev.Get();
    if (preview == nullptr) {
        return nullptr;
    }
    const Vector3 at = preview->transform().localPosition();
    LevelObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Transform* child : transform().children()) {
        LevelObject* piece = child->gameObject().GetComponent<LevelObject>();
        // An object marked for destruction can still be among the children, so it is skipped;
        // otherwise a piece just deleted could be picked again. The preview is skipped because it
        // would win at distance 0.
        if (piece == nullptr || &child->gameObject() == preview || child->gameObject().IsPendingDestroy()) {
            continue;
        }
        const float distance = glm::distance(child->localPosition(), at);
        if (distance < best) {
            best = distance;
            nearest = piece;
        }
    }
    return nearest;
}

// Acts only on an occupied cell; without this test the nearest piece, perhaps cells away, would
// turn instead. Turns add up, so four presses bring a piece back.
void ME_Grid::TurnPiece()
{
    for (const ME_RoomData& cell : UsedPositions) {
        if (!CellMatches(cell)) {
            continue;
        }
        if (LevelObject* piece = NearestPiece()) {
            piece->transform().Rotate({0.0F, QuarterTurn, 0.0F});
        }
    }
}

void ME_Grid::PlaceOrDelete()
{
    const auto used = std::find_if(UsedPositions.begin(), UsedPositions.end(),
                                   [this](const ME_RoomData& cell) { return CellMatches(cell); });
    // Setting Cellused keeps this same press from going on to place a new piece on the cell it
    // just emptied.
    if (used != UsedPositions.end()) {
        Cellused = true;
        if (LevelObject* piece = NearestPiece()) {
            scenes().Destroy(piece->gameObject());
        }
        UsedPositions.erase(used);
    }
    const GameObject* room = Room.Get();
    const GameObject* preview = Prev.Get();
    if (Cellused || room == nullptr || preview == nullptr) {
        return;
    }
    // The piece is created at the preview's world position, but the cell is recorded in local
    // coordinates, because CellMatches compares local ones.
    GameObject& piece = scenes().Instantiate(*room, preview->transform().position(), IdentityRotation(), transform());
    DestroyLights(piece);
    const Vector3 local = preview->transform().localPosition();
    UsedPositions.push_back({local.x, local.z});
}

void ME_Grid::Point()
{
    const Camera* camera = cam.Get();
    const Input* input = scenes().services().Find<Input>();
    const Physics* physics = scenes().services().Find<Physics>();
    GameObject* target = Target.Get();
    if (camera == nullptr || input == nullptr || physics == nullptr || target == nullptr) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(input->PointerPosition());
    // Only x and z come from the hit; the height is the grid's own, so pointing at a tall piece
    // does not lift the marker. When the ray hits nothing, the marker stays where it was.
    if (const auto hit = physics->Raycast(ray.origin, ray.direction)) {
        target->transform().SetPosition({hit->point.x, transform().position().y, hit->point.z});
    }
}

bool ME_Grid::OverInterface(const Vector2& pointer) const
{
    UiSystem* ui = scenes().services().Find<UiSystem>();
    // Without an interface system the pointer counts as being over the grid.
    return ui != nullptr && static_cast<bool>(ui->HitTest(pointer));
}

void ME_Grid::DestroyLights(GameObject& object) const
{
    for (Light* light : object.GetComponentsInChildren<Light>(true)) {
        scenes().Destroy(*light);
    }
}

} // namespace facility
