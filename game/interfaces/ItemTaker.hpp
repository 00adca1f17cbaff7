#pragma once

namespace facility {

class GameObject;

// The inventory (`Inventory.instance`): takes a world item, or lets it act at once.
class ItemTaker {
public:
    virtual ~ItemTaker() = default;

    virtual void AddItem(GameObject& item) = 0;
};

} // namespace facility
