#pragma once

namespace facility {

// What the player wears and holds (`ItemsStatus`, on the player's screen overlay), as the vitals, the meters and
// the disease read it; found by type.
class WornEquipment {
public:
    virtual ~WornEquipment() = default;

    // The worn item code `s1`.
    [[nodiscard]] virtual int wornCode() const = 0;
    [[nodiscard]] virtual bool amuletInUse() const = 0;
    [[nodiscard]] virtual float amuletTime() const = 0;
    // 1 no vest, 2 vest, 3 fine vest.
    [[nodiscard]] virtual int armour() const = 0;
};

} // namespace facility
