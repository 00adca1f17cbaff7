#pragma once

#include <compare>
#include <cstdint>

namespace facility {

// An opaque id of something a service owns, typed by a tag so that ids of different things never mix. Zero is
// "none"; a service never reuses an id, so one kept after its thing was destroyed names nothing and every
// operation on it does nothing.
//
//     using ColliderId = OpaqueId<struct ColliderTag>;
template <typename Tag>
struct OpaqueId {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend auto operator<=>(const OpaqueId&, const OpaqueId&) = default;
};

} // namespace facility
