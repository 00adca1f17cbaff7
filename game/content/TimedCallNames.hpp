#pragma once

#include <span>
#include <string_view>

namespace facility {

// One timed call (Invoke, InvokeRepeating, CancelInvoke, IsInvoking) that a component's code makes by the name of
// one of its own methods.
struct TimedCallName {
    std::string_view type;
    std::string_view method;
};

// Every timed call by name in the game's code, so that the content check proves each name is registered with its
// type: a name that resolves to nothing would schedule nothing at all.
std::span<const TimedCallName> TimedCallNames();

} // namespace facility
