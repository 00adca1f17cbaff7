// Network messages come from another machine: the decoder must refuse anything malformed without crashing,
// and whatever it accepts must encode and decode again.
#include <cstdlib>

#include "engine/services/net/NetMessage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const facility::Result<facility::NetMessage> message = facility::DecodeNetMessage({data, size});
    if (!message) {
        return 0;
    }
    if (!facility::DecodeNetMessage(facility::EncodeNetMessage(*message))) {
        std::abort();
    }
    return 0;
}
