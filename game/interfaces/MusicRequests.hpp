#pragma once

#include <string>

namespace facility {

// The music controller (`Ambience`), one in the game scene, found by type.
class MusicRequests {
public:
    virtual ~MusicRequests() = default;

    virtual void WhatPlay(const std::string& name) = 0;
    // The music source stops.
    virtual void Stop() = 0;
};

} // namespace facility
