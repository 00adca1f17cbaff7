/*
 * Checks a level record's objects first and then its cells; the first bad entry ends the check
 * with an error naming its zero-based index, and a list the record lacks passes.
 */
#include "game/gameflow/TemplateRecordCheck.hpp"

#include <cmath>
#include <string>

namespace facility {

namespace {

constexpr float SmallestRotation = 1e-6F;

bool AllFinite(std::initializer_list<float> values)
{
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

Status CheckTemplateRecord(const LevelSaveable& record)
{
    if (record.ots_list) {
        for (std::size_t i = 0; i < record.ots_list->size(); ++i) {
            const SaveableLevelObject& entry = (*record.ots_list)[i];
            const std::string where = "object " + std::to_string(i);
            // This must come before the length test: a NaN length compares false with `<` and
            // would pass as long enough.
            if (!AllFinite({entry.posX, entry.posY, entry.posZ, entry.rotX, entry.rotY, entry.rotZ, entry.rotW})) {
                return Status::Error(where + " has a position or rotation that is not a finite number");
            }
            // Length of the four-part rotation, taken in two pairs: (0, 0, 0, 1) gives 1 and
            // passes, (0, 0, 0, 0) gives 0 and is refused.
            const double length = std::hypot(std::hypot(entry.rotX, entry.rotY), std::hypot(entry.rotZ, entry.rotW));
            if (length < SmallestRotation) {
                return Status::Error(where + " has a rotation of zero length");
            }
        }
    }
    if (record.MapEditor_RoomData) {
        for (std::size_t i = 0; i < record.MapEditor_RoomData->size(); ++i) {
            const ME_RoomData& cell = (*record.MapEditor_RoomData)[i];
            if (!AllFinite({cell.posx, cell.posz})) {
                return Status::Error("cell " + std::to_string(i) + " is not at a finite place");
            }
        }
    }
    return Status::Ok();
}

} // namespace facility
