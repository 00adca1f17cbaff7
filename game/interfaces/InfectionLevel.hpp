#pragma once

namespace facility {

// The player's VYR-008 infection (`VYR008.infection`, 0 to 100) as the console's "infect" sets it. Found by type.
class InfectionLevel {
public:
    virtual ~InfectionLevel() = default;

    virtual void SetInfection(float infection) = 0;
};

} // namespace facility
