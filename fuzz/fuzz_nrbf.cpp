// Feeds arbitrary bytes to the saved-game reader. Whatever it accepts must write back in canonical form, and
// that form must read back and write again to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Stream.hpp"
#include "engine/core/nrbf/StreamedReader.hpp"
#include "engine/core/nrbf/TypedReader.hpp"
#include "engine/core/nrbf/Writer.hpp"
#include "game/gameflow/SaveGameCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace facility;
    const std::span<const std::uint8_t> bytes(data, size);
    const Result<nrbf::Object> tree = nrbf::Read(bytes);
    if (!tree) {
        if (ReadLevelSaveable(bytes)) {
            std::abort();
        }
        return 0;
    }
    // The canonical form can be far shorter than a stream padded with records nothing refers to, so it is read
    // back with the memory the first stream was allowed.
    const nrbf::Limits defaults;
    const nrbf::Limits roomy{.minimumMemory = std::max(defaults.minimumMemory, size * defaults.memoryPerByte)};
    const Result<std::vector<std::uint8_t>> rewritten = nrbf::Write(*tree, GameLibraryName);
    if (rewritten) {
        const Result<nrbf::Object> again = nrbf::Read(*rewritten, roomy);
        if (!again || nrbf::Write(*again, GameLibraryName).value() != *rewritten) {
            std::abort();
        }
    }
    // The saved-game reader decodes straight from the checked stream: whatever it takes, the tree reader takes
    // too, and its writer gives the tree's bytes, which read back to the same record.
    const Result<LevelSaveable> record = ReadLevelSaveable(bytes);
    if (record) {
        const std::vector<std::uint8_t> written = WriteLevelSaveable(*record).value();
        const Result<LevelSaveable> back = ReadLevelSaveable(written, roomy);
        if (written != nrbf::Write(ToRecord(*record), GameLibraryName).value() || !back ||
            WriteLevelSaveable(*back).value() != written) {
            std::abort();
        }
    }
    // The one-pass reader takes only what the checked stream reads to the same record (compared as written bytes,
    // which hold a float's bits whatever they are).
    LevelSaveable streamed;
    if (nrbf::StreamedReader(bytes, {}).Run(streamed)) {
        const Result<nrbf::Stream> stream = nrbf::Stream::Parse(bytes);
        const Result<LevelSaveable> checked =
            stream ? nrbf::TypedReader(*stream).Run<LevelSaveable>() : Result<LevelSaveable>::Error(stream.error());
        if (!checked || WriteLevelSaveable(*checked).value() != WriteLevelSaveable(streamed).value()) {
            std::abort();
        }
    }
    return 0;
}
