// The map-editor template half of SaveLoad.
#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/ME_Grid.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/LoadingPlayerStart.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/TemplateRecordCheck.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/GameSettings.hpp"

namespace facility {

namespace {

constexpr std::string_view ObjectsTag = "Objects";
constexpr std::string_view PlayerTag = "Player";
// Starts with a space because it is appended directly to the file name.
constexpr std::string_view CreatedLine = " template created.";
constexpr std::string_view FailedEntryLine = "Failed to spawn or register object: ";

// Saving, checking and loading all get their folder here, so they look in the same place. Without
// the ContentFolders service the path is empty.
std::filesystem::path PersistentFolder(SceneManager& scenes)
{
    const ContentFolders* folders = scenes.services().Find<ContentFolders>();
    return folders != nullptr ? folders->persistent : std::filesystem::path();
}

Quaternion RotationOf(const SaveableLevelObject& entry)
{
    // Scales the saved values to unit length, so that (2, 0, 0, 0) becomes (1, 0, 0, 0) and
    // rounding in the file cannot distort the pose.
    return Normalized(Quaternion(entry.rotW, entry.rotX, entry.rotY, entry.rotZ));
}

// Creates the entry's template at its saved pose below `parent`; an id that names no template is logged and
// skipped.
GameObject* CreateEntry(SceneManager& scenes, const SaveableLevelObject& entry, Transform* parent)
{
    // The id is used exactly as saved; unlike RestoreObject, this lookup strips no blanks.
    const std::string id = entry.id.value_or("");
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* original = registry != nullptr ? registry->GetObject(id) : nullptr;
    if (original == nullptr) {
        Log::Warning(std::string(FailedEntryLine) + id);
        return nullptr;
    }
    GameObject& copy = scenes.Instantiate(*original, {entry.posX, entry.posY, entry.posZ}, RotationOf(entry));
    if (parent != nullptr) {
        copy.transform().SetParent(parent, true);
    }
    return &copy;
}

} // namespace

// Gathers every LevelObject the search finds, plus the grid's used positions, into a fresh record
// and writes it. Returns false, with the reason logged, when writing fails.
bool SaveLoad::SaveTemplate(std::string_view name)
{
    // These lists are members of SaveLoad, so leftovers of an earlier use must go first. Only the
    // first is filled again here.
    ots_list.clear();
    ntfsAI.clear();
    items.clear();
    for (const LevelObject* marker : scenes().FindObjectsOfType<LevelObject>()) {
        ots_list.push_back(marker->GetSaveObject());
    }
    LevelSaveable record;
    record.ots_list = ots_list;
    // Without a grid the field stays unset, and LoadAndEditMT later reads that as an empty list.
    if (const ME_Grid* grid = scenes().FindObjectOfType<ME_Grid>()) {
        record.MapEditor_RoomData = grid->UsedPositions;
    }
    const std::string file = WithExtension(name, TemplateExtension);
    if (const Status written = WriteTemplate(PersistentFolder(scenes()), file, record); !written) {
        Log::Error("SaveLoad: the template " + file + " was not written: " + written.message());
        return false;
    }
    Log::Info(file + std::string(CreatedLine));
    return true;
}

bool SaveLoad::TemplateExists(std::string_view name) const
{
    const Result<std::filesystem::path> path = TemplatePath(PersistentFolder(scenes()), name);
    // Passing an error code makes a file system failure count as "not there" instead of throwing.
    // The path is tested first, since it must not be dereferenced when TemplatePath refused the
    // name.
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

// Returns false with the scene untouched when the file is absent, unreadable or fails the check.
// Otherwise it loads the template for play or, with `edit`, into the map-editor grid.
bool SaveLoad::LoadTemplate(std::string_view name, bool edit)
{
    const std::string file = WithExtension(name, TemplateExtension);
    if (!TemplateExists(file)) {
        return false;
    }
    // Read and checked in full before anything of the scene changes.
    Result<LevelSaveable> record = ReadTemplate(PersistentFolder(scenes()), file);
    // The record is only dereferenced when reading succeeded; otherwise the read error itself
    // becomes the status.
    const Status usable = record ? CheckTemplateRecord(*record) : record.status();
    if (!usable) {
        Log::Error("SaveLoad: the template " + file + " cannot be loaded: " + usable.message());
        return false;
    }
    if (!edit) {
        // Shown only for play; LoadMT hides it again as its last step.
        if (VYRLoading* screen = scenes().FindObjectOfType<VYRLoading>(true)) {
            screen->gameObject().SetActive(true);
        }
    }
    if (edit) {
        LoadAndEditMT(*record);
    } else {
        LoadMT(*record);
    }
    saveName = file;
    return true;
}

void SaveLoad::LoadMT(const LevelSaveable& record)
{
    GameObject* objects = scenes().FindWithTag(ObjectsTag);
    if (objects == nullptr) {
        Log::Warning("SaveLoad: no object tagged \"Objects\"; the template's objects stay at the top of the scene");
    }
    GameObject* body = nullptr;
    for (const SaveableLevelObject& entry : record.ots_list.value_or(std::vector<SaveableLevelObject>{})) {
        GameObject* copy = CreateEntry(scenes(), entry, objects != nullptr ? &objects->transform() : nullptr);
        // The first copy tagged as the player becomes the body, and any later one stays an
        // ordinary object.
        if (copy != nullptr && body == nullptr && copy->CompareTag(PlayerTag)) {
            body = copy;
        }
    }
    // Switched on only so that it looks up its templates: nothing runs its spawning step on this path.
    if (VYR173Spawner* spawner = GetComponent<VYR173Spawner>()) {
        spawner->SetEnabled(true);
    }
    if (GameNetwork* network = scenes().services().Find<GameNetwork>(); network != nullptr && body != nullptr) {
        // A host that does not start is only noted; the spawn is still tried, and its own failure
        // does not stop the body from entering play below.
        if (const Status hosting = network->StartHost(); !hosting) {
            Log::Info("SaveLoad: the host was not started for the template: " + hosting.message());
        }
        if (const Status spawned = network->SpawnAsPlayerObject(*body, kHostClientId); !spawned) {
            Log::Error("SaveLoad: the template's body is no network player object: " + spawned.message());
        }
    }
    // The body enters play as the loading screen's first tap lets it: its controllers and view come on.
    if (body != nullptr) {
        LoadingPlayerStart::DirectPlay(*body, {});
    }
    // Comes after the entries exist and the body has entered play.
    if (GameSettings* settings = scenes().FindObjectOfType<GameSettings>(true)) {
        settings->AfterLoadUpdate();
    }
    if (VYRLoading* screen = scenes().FindObjectOfType<VYRLoading>(true)) {
        screen->gameObject().SetActive(false);
    }
}

void SaveLoad::LoadAndEditMT(const LevelSaveable& record)
{
    ME_Grid* grid = scenes().FindObjectOfType<ME_Grid>();
    // Checked before any entry is created, so nothing is left in the scene when there is no grid
    // to hold it.
    if (grid == nullptr) {
        Log::Error("SaveLoad: no map-editor grid to load the template into");
        return;
    }
    for (const SaveableLevelObject& entry : record.ots_list.value_or(std::vector<SaveableLevelObject>{})) {
        CreateEntry(scenes(), entry, &grid->transform());
    }
    // Replaces the grid's list as a whole; a template without room data empties it.
    grid->UsedPositions = record.MapEditor_RoomData.value_or(std::vector<ME_RoomData>{});
}

} // namespace facility
