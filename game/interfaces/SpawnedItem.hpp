#pragma once

#include <string>

namespace facility {

// An item lying in the world (`ItemScript`) as the console's "spawnitem" drops it at the player.
class SpawnedItem {
public:
    virtual ~SpawnedItem() = default;

    // Moves the item straight down onto the floor when a downward ray finds one within 4 units.
    virtual void CheckGround() = 0;
    // The caption the console prints once the item lies there (`ItemScript.itemText`).
    [[nodiscard]] virtual std::string itemCaption() const = 0;
};

} // namespace facility
