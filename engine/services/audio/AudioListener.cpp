/*
 * Links listener components to the audio module and offers static access to the active listener
 * and the master volume. Awake and OnDestroy are a pair around the module's list, and each does
 * nothing when no module is provided.
 */
#include "engine/services/audio/AudioListener.hpp"

#include <algorithm>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

const ComponentType& AudioListener::StaticType()
{
    static const ComponentType type = ComponentType::Define<AudioListener>("AudioListener");
    return type;
}

void AudioListener::Awake()
{
    // A listener that wakes before the module exists is not lost: the module's constructor
    // collects it from the scene.
    if (AudioModule* module = scenes().services().Find<AudioModule>()) {
        module->Register(*this);
    }
}

void AudioListener::OnDestroy()
{
    if (AudioModule* module = scenes().services().Find<AudioModule>()) {
        module->Unregister(*this);
    }
}

AudioListener* AudioListener::Active(const SceneManager& scenes)
{
    for (AudioListener* listener : scenes.FindObjectsOfType<AudioListener>()) {
        if (listener->isActiveAndEnabled()) {
            return listener;
        }
    }
    return nullptr;
}

float AudioListener::volume(SceneManager& scenes)
{
    const AudioService* service = scenes.services().Find<AudioService>();
    return service != nullptr ? service->ListenerVolume() : 1.0F;
}

void AudioListener::SetVolume(SceneManager& scenes, float value)
{
    if (AudioService* service = scenes.services().Find<AudioService>()) {
        // Clamped before it is passed on, so 1.5 arrives as 1 and -0.2 as 0.
        service->SetListenerVolume(std::clamp(value, 0.0F, 1.0F));
    }
}

} // namespace facility
