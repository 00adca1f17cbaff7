// Feeds arbitrary bytes to the saved-game reader. Whatever it accepts must write back in canonical form, and
// that form must read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Writer.hpp"
#include "game/gameflow/SaveGameCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace facility;
    const std::span<const std::uint8_t> bytes(data, size);
    const Result<nrbf::Object> tree = nrbf::Read(bytes);
    if (!tree) {
        return 0;
    }
    const Result<std::vector<std::uint8_t>> rewritten = nrbf::Write(*tree, GameLibraryName);
    if (rewritten) {
        const Result<nrbf::Object> again = nrbf::Read(*rewritten);
        if (!again || nrbf::Write(*again, GameLibraryName).value() != *rewritten) {
            std::abort();
        }
    }
    const Result<LevelSaveable> record = FromRecord(*tree);
    if (record) {
        const Result<LevelSaveable> back = ReadLevelSaveable(WriteLevelSaveable(*record).value());
        if (!back) {
            std::abort();
        }
    }
    return 0;
}
