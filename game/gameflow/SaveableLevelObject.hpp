#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace facility {

// One saved level object: the template that re-creates it, its state text and its world pose.
struct SaveableLevelObject {
    static constexpr std::string_view className = "SaveableLevelObject";

    std::optional<std::string> id;
    std::optional<std::string> RoomID;
    bool EventActivated = false;
    bool roomEntered = false;
    std::int32_t EventState = 0;
    float posX = 0;
    float posY = 0;
    float posZ = 0;
    float rotX = 0;
    float rotY = 0;
    float rotZ = 0;
    float rotW = 0;
    std::int32_t roomShape = 0; // 1 to 5 for a room, else 0

    friend bool operator==(const SaveableLevelObject&, const SaveableLevelObject&) = default;
};

// Calls `visit(name, field)` for every field in saved order; the names are the member names in the file.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, SaveableLevelObject>
void VisitFields(Record& record, Visit&& visit)
{
    visit("id", record.id);
    visit("RoomID", record.RoomID);
    visit("EventActivated", record.EventActivated);
    visit("roomEntered", record.roomEntered);
    visit("EventState", record.EventState);
    visit("posX", record.posX);
    visit("posY", record.posY);
    visit("posZ", record.posZ);
    visit("rotX", record.rotX);
    visit("rotY", record.rotY);
    visit("rotZ", record.rotZ);
    visit("rotW", record.rotW);
    visit("roomShape", record.roomShape);
}

} // namespace facility
