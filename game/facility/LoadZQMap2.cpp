/*
 * Turns a named map file into rooms below this object. Load checks the name, reads the bytes under
 * a size limit, parses them and passes the result to PlaceRooms, which calls CreateRoom once per
 * record in file order. Parse errors are looked at only after placing, which is why a damaged file
 * still yields the rooms in front of the fault. Every early exit of Load goes through Fail, and
 * only a run without one moves the loading screen on.
 */
#include "game/facility/LoadZQMap2.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/Rooms.hpp"
#include "game/facility/ZqMap.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

namespace {

constexpr std::string_view MapFolder = "maps";
constexpr std::string_view FailedToLoadMap = "Error: failed to load map ";

// Drops spaces and lowers ASCII letters so that "Room 2 Tunnel" and "room2tunnel" compare equal.
// Only the space character is dropped; tabs and underscores still count.
std::string Folded(std::string_view name)
{
    std::string folded;
    std::copy_if(name.begin(), name.end(), std::back_inserter(folded), [](char c) { return c != ' '; });
    return ToLowerAscii(folded);
}

// Rounds instead of truncating, because a room slightly off its cell must keep its index: a
// quotient of 2.9999 gives 3, where a plain cast would give 2.
int GridCoordinate(float world) { return RoundToInt(world / CellSize); }

} // namespace

const ComponentType& LoadZQMap2::StaticType()
{
    static const ComponentType type = ComponentType::Define<LoadZQMap2>("LoadZQMap2");
    return type;
}

void LoadZQMap2::VisitFields(FieldVisitor& fields) { fields.Field("roomTemplate", roomTemplate); }

void LoadZQMap2::Load(const std::string& path)
{
    // This must come before the path is joined: an absolute name would replace the folder in the
    // join, and ".." parts would lead out of it.
    if (const Status name = CheckFileName(path); !name) {
        Fail(path, name.message());
        return;
    }
    const ContentFolders* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        Fail(path, "no persistent data folder");
        return;
    }
    const std::filesystem::path file = folders->persistent / MapFolder / path;
    const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MaxZqMapBytes);
    if (!bytes) {
        Fail(path, bytes.error());
        return;
    }
    // The format variant is taken from the file name, not from the bytes, so renaming a map can
    // change how it is read.
    const ZqMap map = ReadZqMap(*bytes, ZqMapVariantOf(path));
    if (!PlaceRooms(map)) {
        Fail(path, "no map-file placeholder template \"" + roomTemplate.name + "\"");
        return;
    }
    // Tested after PlaceRooms on purpose: moving it up would discard the readable rooms.
    if (map.error) {
        Fail(path, map.error->reason + " (at byte " + std::to_string(map.error->offset) + ")");
        return;
    }
    if (VYRLoading* loading = scenes().FindObjectOfType<VYRLoading>()) {
        loading->next();
    }
}

GameObject* LoadZQMap2::CreateRoom(float x, float z, int angle, const std::string& name)
{
    GameObject* placeholderTemplate = scenes().FindTemplate(roomTemplate.name);
    if (placeholderTemplate == nullptr) {
        return nullptr;
    }
    // The template itself carries the record's values, so its copy starts with them.
    Rooms* written = placeholderTemplate->GetComponent<Rooms>();
    if (written != nullptr) {
        written->x = GridCoordinate(x);
        written->y = 0;
        written->z = GridCoordinate(z);
        written->roomName = name;
    }
    const Vector3 position(x, 0.0F, z);
    GameObject& placeholder = scenes().Instantiate(*placeholderTemplate, position, IdentityRotation(), transform());
    GameObject* match = nullptr;
    if (const ResourcesManager* registry = ResourcesManager::instance.Get()) {
        // Folded once here, then compared with each registry entry; the first match in registry
        // order wins, so two templates whose names fold alike hide the later one.
        const std::string wanted = Folded(name);
        for (const TemplateRef& entry : registry->Objects) {
            GameObject* found = entry.name.empty() ? nullptr : scenes().FindTemplate(entry.name);
            const Rooms* rooms = found != nullptr ? found->GetComponent<Rooms>() : nullptr;
            if (rooms != nullptr && Folded(rooms->roomName) == wanted) {
                match = found;
                break;
            }
        }
    }
    // The placeholder stays in the scene with the record's name and cell even though the caller
    // gets null.
    if (match == nullptr) {
        return nullptr;
    }
    GameObject& room = scenes().Instantiate(*match, position, IdentityRotation(), placeholder.transform());
    room.SetActive(true);
    // The turn goes to the room alone; the placeholder stays unturned and keeps the angle as a
    // number in its Rooms.
    room.transform().SetRotation(Euler(0.0F, static_cast<float>(angle), 0.0F));
    Rooms* held = placeholder.GetComponent<Rooms>();
    Rooms* placed = room.GetComponent<Rooms>();
    if (held != nullptr && placed != nullptr) {
        Rooms::LinkPlaceholder(*held, *placed, room.tag());
        held->angle = angle;
    }
    return &room;
}

bool LoadZQMap2::PlaceRooms(const ZqMap& map)
{
    // One test up front covers the whole file. A file without records passes even when the
    // template is missing, and a record whose name matches nothing does not stop the ones after
    // it.
    if (!map.rooms.empty() && scenes().FindTemplate(roomTemplate.name) == nullptr) {
        return false;
    }
    for (const ZqMapRoom& record : map.rooms) {
        CreateRoom(record.position.x, record.position.z, record.turn, record.name);
    }
    return true;
}

// The reason goes to the log only; the status line shows just the file name. Nothing already
// placed is removed.
void LoadZQMap2::Fail(const std::string& path, const std::string& reason)
{
    Log::Error("LoadZQMap2: " + EscapeForLog(path) + ": " + reason);
    if (VYRLoading* loading = scenes().FindObjectOfType<VYRLoading>()) {
        loading->SetStatusLine(std::string(FailedToLoadMap) + path);
    }
}

} // namespace facility
