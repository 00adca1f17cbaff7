#include "game/player/PlayerFog.hpp"

#include <algorithm>

namespace facility {

std::vector<std::string> PlayerFog::fogRemove;

const ComponentType& PlayerFog::StaticType()
{
    static const ComponentType type = ComponentType::Define<PlayerFog>("PlayerFog");
    return type;
}

void PlayerFog::Add(std::string_view reason)
{
    if (std::find(fogRemove.begin(), fogRemove.end(), reason) == fogRemove.end()) {
        fogRemove.emplace_back(reason);
    }
}

void PlayerFog::Remove(std::string_view reason)
{
    const auto found = std::find(fogRemove.begin(), fogRemove.end(), reason);
    if (found != fogRemove.end()) {
        fogRemove.erase(found);
    }
}

void PlayerFog::Clear() { fogRemove.clear(); }

// Every level gets a new player body, so no reason of an earlier level outlives it.
void PlayerFog::Awake() { Clear(); }

} // namespace facility
