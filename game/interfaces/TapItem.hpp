#pragma once

namespace facility {

// An item lying in the world as the hub's tap sees it (`ItemScript`).
class TapItem {
public:
    virtual ~TapItem() = default;

    [[nodiscard]] virtual bool usable() const = 0;
    // `cantTouch` is set: the item ignores the player.
    [[nodiscard]] virtual bool untouchable() const = 0;
};

} // namespace facility
