#pragma once

namespace facility {

// The VYR-008 chamber (`VYR008`) as the blink meter reaches it: a blink or black fade that ends while the player
// is in the chamber's room lets the chamber react. Found by type.
class InfectionChamber {
public:
    virtual ~InfectionChamber() = default;

    virtual void Blink() = 0;
};

} // namespace facility
