/*
 * Turns a seed into placed, turned and overlap-repaired rooms in the scene. CreateMap draws the
 * layout, then InstanceRow walks the grid, gets a plan per cell from the RoomAssignment and hands
 * it to CreateRoom, which picks a template and instantiates it. FinishRows strips the placeholders
 * and starts two timed steps, waitNew for the repair and waitNew3 for the handover. Layout, picks
 * and turns share one random source, so the order of draws decides which level comes out. The
 * lists candidates and candidateTemplates run in parallel: an index picked from the first is
 * looked up in the second.
 */
#include "game/facility/MapGenerator.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/ForcedRoomTable.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/LevelBuildCalls.hpp"
#include "game/facility/RoomOverlapGrid.hpp"
#include "game/facility/RoomPicker.hpp"
#include "game/facility/RoomVolumes.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

namespace {

constexpr float RowProgress = 2.7F;
constexpr double RepairDelay = 1.0;
// Used by both the overlap grid and the pair test in IsOverlaping, which need the same value to
// agree on what touches. A volume 20.5 wide counts as 19.475, so rooms that merely share a cell
// border do not count as overlapping.
constexpr float VolumeShrink = 0.95F;

float Yaw(const Transform& transform) { return transform.eulerAngles().y; }

// Pitch and roll become zero along with the new yaw, so an existing tilt is lost.
void SetYaw(Transform& transform, float degrees) { transform.SetRotation(Euler(0.0F, degrees, 0.0F)); }

void TurnAround(Rooms& room) { SetYaw(room.transform(), Yaw(room.transform()) + 180.0F); }

void SwapPositions(Rooms& a, Rooms& b)
{
    const Vector3 first = a.transform().position();
    a.transform().SetPosition(b.transform().position());
    b.transform().SetPosition(first);
}

void SwapTurns(Rooms& a, Rooms& b)
{
    const float first = Yaw(a.transform());
    SetYaw(a.transform(), Yaw(b.transform()));
    SetYaw(b.transform(), first);
}

// A room without zones counts as zone 0, so two such rooms of one shape can be partners.
int FirstZone(const Rooms& room) { return room.zone.empty() ? 0 : room.zone.front(); }

bool ArePartners(const Rooms& a, const Rooms& b)
{
    return &a != &b && a.Shape == b.Shape && FirstZone(a) == FirstZone(b);
}

// Undoes the scaling in InstanceCell: row 17 lies at 348.5, and 348.5 / 20.5 gives 17. Rounding
// absorbs a small float error that truncation could turn into 16.
int GridCoordinate(float world) { return RoundToInt(world / CellSize); }

} // namespace

const ComponentType& MapGenerator::StaticType()
{
    // The strings match those passed to Invoke in FinishRows and waitNew, so renaming a method
    // means changing both places.
    static const ComponentType type = ComponentType::Define<MapGenerator>("MapGenerator")
                                          .Method("waitNew", &MapGenerator::waitNew)
                                          .Method("waitNew3", &MapGenerator::waitNew3)
                                          .Method("CheckOverlap", &MapGenerator::CheckOverlap);
    return type;
}

void MapGenerator::VisitFields(FieldVisitor& fields)
{
    fields.Field("randomSeed", randomSeed);
    fields.Field("roomTemplate", roomTemplate);
    fields.Field("roomsObject", roomsObject);
    fields.Field("spawnedRooms", spawnedRooms);
    fields.Field("vyrloading", vyrloading);
}

Routine MapGenerator::CreateMap(VYRLoading& loading)
{
    vyrloading = &loading;
    return CreateMap();
}

Routine MapGenerator::CreateMap()
{
    // The routine runs on the loading screen; the generator may go before it does.
    const Handle<MapGenerator> self(this);
    // The picks and turns draw from this same source later, so an added or reordered draw shifts
    // the results after it.
    facilityLayout = LayoutGenerator::Generate(randomSeed, Random::Shared().Source());
    spawnedRooms.clear();
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->AccessCode = facilityLayout.AccessCode;
        hub->MTCode = facilityLayout.MTCode;
        hub->SetCodes();
    }
    // The assignment keeps a reference to facilityLayout, so the layout is filled first. A new
    // object also starts the slot counters at zero, so a second run hands out its forced names
    // from the first slot again.
    assignment.emplace(facilityLayout);
    placedNames.clear();
    standing = false;
    ReadRoomTemplates();
    y = 17;
    co_await EndOfFrame();
    // The handle is tested after each frame wait, before any member is touched.
    while (self) {
        InstanceRow(y);
        --y;
        // Row 1 is the last: y drops to 0 and FinishRows runs in the same frame, without another
        // wait.
        if (y <= 0) {
            FinishRows();
            co_return;
        }
        co_await EndOfFrame();
    }
}

void MapGenerator::InstanceRow(int row)
{
    Report(RowProgress);
    // Columns 1 to 16 keep PlanCell's neighbour reads between 0 and 17, inside the 19-wide grid.
    // PlanCell uses up forced slots as it goes, so this order decides which cell gets which forced
    // name.
    for (int column = 1; column <= 16; ++column) {
        if (const std::optional<CellPlan> cell = assignment->PlanCell(column, row)) {
            InstanceCell(*cell);
        }
    }
}

void MapGenerator::InstanceCell(const CellPlan& cell)
{
    const Vector3 position(static_cast<float>(cell.x) * CellSize, 0.0F, static_cast<float>(cell.y) * CellSize);
    GameObject* room = CreateRoom(cell.zone, cell.shape, position, cell.name);
    // A cell that got no room makes no turn draw, and neither does one without a turn rule, such
    // as a four-way or a checkpoint, which stays at the rotation it was instantiated with.
    if (room == nullptr || cell.turn == TurnRule::Unset) {
        return;
    }
    // The turn goes to the room, not to its placeholder; a straight draws for it after its pick.
    const int angle = RoomAssignment::DrawTurn(cell, Random::Shared().Source());
    room->GetComponent<Rooms>()->angle = angle;
    SetYaw(room->transform(), static_cast<float>(angle));
}

// The placeholder is made and named before the pick, so it exists even when no template fits; its
// Rooms then lasts until FinishRows removes it. The picked room becomes the placeholder's child at
// the same position.
GameObject* MapGenerator::CreateRoom(int zone, int roomshape, const Vector3& position, const std::string& name)
{
    const int row = GridCoordinate(position.z);
    const std::string asked = RoomPicker::StandInName(name, zone, row);
    const GameObject* placeholderTemplate = scenes().FindTemplate(roomTemplate.name);
    if (placeholderTemplate == nullptr) {
        Log::Error("MapGenerator: no room placeholder template \"" + roomTemplate.name + "\"");
        return nullptr;
    }
    GameObject& placeholder = scenes().Instantiate(*placeholderTemplate, position, IdentityRotation(), transform());
    auto* held = placeholder.GetComponent<Rooms>();
    if (held != nullptr) {
        // Grown to at least four entries so that front() exists even when the template's list is
        // empty; a longer list keeps its length.
        held->zone.resize(std::max<std::size_t>(held->zone.size(), 4));
        held->zone.front() = zone;
        held->x = GridCoordinate(position.x);
        held->y = GridCoordinate(position.y);
        held->z = row;
        held->roomName = asked;
    }
    LevelBuildCalls::ShareRoomName(placeholder, asked);

    const RoomPicker picker(candidates);
    const RoomChoice choice = picker.Choose(zone, roomshape, row, asked, Random::Shared().Source());
    // A template that has gone since ReadRoomTemplates gives null here and is handled like a pick
    // that found nothing.
    GameObject* chosen = choice.index ? candidateTemplates.at(*choice.index).Get() : nullptr;
    if (chosen == nullptr) {
        return nullptr;
    }
    GameObject& room = scenes().Instantiate(*chosen, position, IdentityRotation(), placeholder.transform());
    room.SetActive(true);
    if (choice.byName) {
        placedNames.push_back(choice.name);
    }
    if (choice.buildsTunnels) {
        // Done before returning, so the maze's draws come before the turn draw in InstanceCell,
        // the order RoomAssignment::PlanLevel follows too.
        LevelBuildCalls::BuildTunnels(room);
    }

    // ReadRoomTemplates admits only templates with a Rooms, so the copy has one and can be
    // dereferenced below.
    auto* placed = room.GetComponent<Rooms>();
    spawnedRooms.emplace_back(placed);
    if (held != nullptr) {
        Rooms::LinkPlaceholder(*held, *placed, room.tag());
    }
    LevelBuildCalls::ShareRoom(placeholder, room);
    return &room;
}

void MapGenerator::FinishRows()
{
    // The placeholders keep their networked identity but lose their Rooms, so searches find placed rooms only.
    for (Rooms* rooms : scenes().FindObjectsOfType<Rooms>()) {
        // Placed means recorded by CreateRoom, so a Rooms that entered the scene in another way is
        // destroyed here as well.
        const bool placed = std::any_of(spawnedRooms.begin(), spawnedRooms.end(),
                                        [rooms](const Handle<Rooms>& room) { return room.Get() == rooms; });
        if (!placed) {
            scenes().Destroy(*rooms);
        }
    }
    // The boxes made here stay through the repair and go in waitNew3.
    for (const Handle<Rooms>& room : spawnedRooms) {
        if (Rooms* rooms = room.Get()) {
            rooms->UpdateBounds();
        }
    }
    ForcedRoomTable::WarnUnplaced(placedNames);
    Invoke("waitNew", RepairDelay);
}

void MapGenerator::waitNew()
{
    CheckOverlap();
    Invoke("waitNew3", RepairDelay);
}

void MapGenerator::waitNew3()
{
    for (const Handle<Rooms>& room : spawnedRooms) {
        if (Rooms* rooms = room.Get()) {
            rooms->RemoveBounds();
        }
    }
    LevelBuildCalls::BuildForest(scenes(), randomSeed);
    if (auto* loading = scenes().FindObjectOfType<VYRLoading>()) {
        loading->RoomSpawned();
    }
    if (GameObject* rooms = roomsObject.Get()) {
        rooms->SetActive(false);
    }
    // Set last, so roomsStand() turns true after the forest is built and the loading screen has
    // been told.
    standing = true;
}

// One pass over the rooms in scene order. An overlapping straight is first turned in place; if
// that fails, or for other shapes, the room trades place and yaw with its partners. Changes apply
// at once, so later rooms are tested against the positions already altered, and a room that finds
// no fit still overlaps at the end.
void MapGenerator::CheckOverlap()
{
    const std::vector<Rooms*> rooms = scenes().FindObjectsOfType<Rooms>();
    RoomOverlapGrid grid(rooms, VolumeShrink);
    const auto turnAround = [&grid](Rooms& room) {
        TurnAround(room);
        // The grid has to hear of each move, or the next ForOverlap would search around the old
        // place.
        grid.Moved(room);
    };
    // Swapping the same pair twice restores both positions and yaws, which is how a failed attempt
    // is undone.
    const auto swap = [&grid](Rooms& a, Rooms& b) {
        SwapPositions(a, b);
        SwapTurns(a, b);
        grid.Moved(a);
        grid.Moved(b);
    };
    for (Rooms* r : rooms) {
        if (!ForOverlap(*r, grid)) {
            continue;
        }
        if (r->Shape == ROOM2) {
            turnAround(*r);
            if (!ForOverlap(*r, grid)) {
                continue;
            }
            // The second half turn restores the facing: 90 becomes 270, then 450, which is 90
            // again.
            turnAround(*r);
        }
        for (Rooms* r2 : rooms) {
            if (!ArePartners(*r, *r2)) {
                continue;
            }
            if (r->Shape != ROOM2) {
                swap(*r, *r2);
                // Both rooms have to be clear, since a swap that only moves the overlap to the
                // partner gains nothing.
                if (ForOverlap(*r, grid) || ForOverlap(*r2, grid)) {
                    swap(*r, *r2);
                }
                // The search goes on after a kept swap too, so the room may move again with a
                // later partner.
                continue;
            }
            // A straight also tries the swap turned around; an undone attempt leaves the room it turned last
            // turned around, and the swap of a kept attempt does not end the search.
            swap(*r, *r2);
            Rooms* turned = nullptr;
            // The partner is tested only when r is clear, so at most one of the two is turned per
            // attempt.
            if (ForOverlap(*r, grid)) {
                turned = r;
            } else if (ForOverlap(*r2, grid)) {
                turned = r2;
            }
            if (turned == nullptr) {
                continue;
            }
            turnAround(*turned);
            if (ForOverlap(*turned, grid)) {
                swap(*r, *r2);
            }
        }
    }
}

// The rooms whose volumes meet, in the order of the scene's rooms, each tested as IsOverlaping does: the first
// that counts is the one reported.
bool MapGenerator::ForOverlap(const Rooms& r, const RoomOverlapGrid& grid) const
{
    // The grid narrows the search to nearby rooms; IsOverlaping then applies the opt-outs. any_of
    // stops at the first hit, so one call logs at most one overlap.
    const std::vector<Rooms*> near = grid.Touching(r);
    return std::any_of(near.begin(), near.end(), [&](const Rooms* other) { return IsOverlaping(r, *other); });
}

bool MapGenerator::IsOverlaping(const Rooms& r1, const Rooms& r2) const
{
    // DisableOverlapCheck has to be set on both rooms to skip the pair, while
    // fullDisableOverlapCheck on either one is enough.
    if ((r1.DisableOverlapCheck && r2.DisableOverlapCheck) || r1.fullDisableOverlapCheck ||
        r2.fullDisableOverlapCheck) {
        return false;
    }
    const std::optional<Bounds> first = EntryVolumeBounds(r1.gameObject());
    const std::optional<Bounds> second = EntryVolumeBounds(r2.gameObject());
    // A room without entry volume bounds never counts as overlapping.
    if (!first || !second) {
        return false;
    }
    if (!Scaled(*first, VolumeShrink).Intersects(Scaled(*second, VolumeShrink))) {
        return false;
    }
    Log::Info("OVERLAPPING: " + r1.roomName + "; " + r2.roomName);
    return true;
}

void MapGenerator::ReadRoomTemplates()
{
    candidates.clear();
    candidateTemplates.clear();
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    if (registry == nullptr) {
        Log::Error("MapGenerator: no template registry; no room can be placed");
        return;
    }
    for (const TemplateRef& entry : registry->Objects) {
        GameObject* found = entry.name.empty() ? nullptr : scenes().FindTemplate(entry.name);
        const Rooms* rooms = found != nullptr ? found->GetComponent<Rooms>() : nullptr;
        // Skipped before either list grows, so an unusable entry cannot shift the indices of
        // candidates against candidateTemplates.
        if (rooms == nullptr) {
            continue;
        }
        RoomCandidate candidate{rooms->roomName, {}, rooms->Shape, rooms->Commonness, rooms->spawnOnce};
        // At most four zones are taken over; with a shorter list the remaining entries keep their
        // initial value.
        std::copy_n(rooms->zone.begin(), std::min<std::size_t>(rooms->zone.size(), 4), candidate.zone.begin());
        candidates.push_back(std::move(candidate));
        candidateTemplates.emplace_back(found);
    }
}

void MapGenerator::Report(float progress)
{
    if (VYRLoading* loading = vyrloading.Get()) {
        loading->UpdateProgress(progress);
    }
}

} // namespace facility
