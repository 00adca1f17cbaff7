// Feeds arbitrary bytes to the map-editor template reader: a file read as a template record is either refused
// or every entry it keeps can be placed (finite positions, rotations of non-zero length).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Math.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "game/gameflow/TemplateRecordCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace facility;
    const Result<LevelSaveable> record = ReadLevelSaveable(std::span<const std::uint8_t>(data, size));
    if (!record || !CheckTemplateRecord(*record) || !record->ots_list) {
        return 0;
    }
    for (const SaveableLevelObject& entry : *record->ots_list) {
        const Quaternion turn = Normalized(Quaternion(entry.rotW, entry.rotX, entry.rotY, entry.rotZ));
        if (!std::isfinite(turn.x) || !std::isfinite(turn.w) || !std::isfinite(entry.posX + entry.posY + entry.posZ)) {
            std::abort();
        }
    }
    return 0;
}
