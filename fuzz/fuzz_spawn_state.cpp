// A networked object's spawn state comes from the host: the decoder must refuse anything malformed without
// crashing, and whatever it accepts must encode and decode again to the same blocks.
#include <cstdlib>
#include <vector>

#include "engine/services/net/SpawnState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto blocks = facility::DecodeSpawnState({data, size});
    if (!blocks || size == 0) {
        return 0;
    }
    const std::vector<std::uint8_t> again = facility::EncodeSpawnState(*blocks);
    const auto redecoded = facility::DecodeSpawnState(again);
    if (!redecoded || *redecoded != *blocks) {
        std::abort();
    }
    return 0;
}
