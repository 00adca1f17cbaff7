#include "game/entities/NTFAnnouncment.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

const ComponentType& NTFAnnouncment::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<NTFAnnouncment>("NTFAnnouncment").Method("StartNTF", &NTFAnnouncment::StartNTF);
    return type;
}

void NTFAnnouncment::StartNTF() {}

void NTFAnnouncment::SquadArrives()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    AudioSource* arrival = hub != nullptr ? hub->ntfSource.Get() : nullptr;
    const LoadFiles* registry = LoadFiles::instance.Get();
    if (arrival != nullptr && registry != nullptr && !registry->SelectedMod.sounds.mtfAnnouncmentSFX.empty()) {
        arrival->clip = registry->SelectedMod.sounds.mtfAnnouncmentSFX.front();
    }
    for (const GameObject* member : scenes().FindGameObjectsWithTag("MTF1")) {
        if (NTFAI_improved* squad = member->GetComponent<NTFAI_improved>()) {
            squad->SetEnabled(true);
        }
    }
    StartNTF();
    if (arrival != nullptr) {
        arrival->Play();
    }
}

} // namespace facility
