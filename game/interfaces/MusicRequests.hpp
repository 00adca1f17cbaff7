#pragma once

#include <string>

namespace facility {

// The music controller (`Ambience`), one in the game scene, found by type.
class MusicRequests {
public:
    virtual ~MusicRequests() = default;

    // Asks for a track by name; the current one fades out over 2 s first.
    virtual void WhatPlay(const std::string& name) = 0;
    // The music source stops.
    virtual void Stop() = 0;
    // The VYR-178 spectacles were put on: their own track until they come off again.
    virtual void VYR178Start() = 0;
    virtual void VYR178Stop() = 0;
};

} // namespace facility
