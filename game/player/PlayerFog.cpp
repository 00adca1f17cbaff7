#include "game/player/PlayerFog.hpp"

#include <algorithm>

#include "engine/scene/Services.hpp"
#include "engine/services/render/RenderSettings.hpp"

namespace facility {

std::vector<std::string> PlayerFog::fogRemove;
Handle<PlayerFog> PlayerFog::applier;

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
    UpdateFog();
}

void PlayerFog::Remove(std::string_view reason)
{
    const auto found = std::find(fogRemove.begin(), fogRemove.end(), reason);
    if (found != fogRemove.end()) {
        fogRemove.erase(found);
    }
    UpdateFog();
}

void PlayerFog::Clear()
{
    fogRemove.clear();
    UpdateFog();
}

void PlayerFog::UpdateFog()
{
    PlayerFog* live = applier.Get();
    if (live == nullptr) {
        return;
    }
    try {
        RenderSettings::Scene(live->scenes()).fog = FogOn();
    } catch (const MissingServiceError&) {
        // A game run without a renderer has no fog to switch.
    }
}

// Every level gets a new player body, so no reason of an earlier level outlives it.
void PlayerFog::Awake()
{
    applier = this;
    Clear();
}

void PlayerFog::OnDestroy()
{
    if (applier.Get() == this) {
        applier = nullptr;
    }
}

} // namespace facility
