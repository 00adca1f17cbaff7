#include "engine/services/audio/AudioModule.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

AudioModule::AudioModule(SceneManager& sceneManager, std::unique_ptr<AudioService> service,
                         std::unique_ptr<AudioDecoder> decoder)
    : scenes(sceneManager), ownedService(std::move(service)), ownedDecoder(std::move(decoder)), audio(*ownedService),
      decoding(ownedDecoder.get())
{
    scenes.services().Provide(audio);
    if (decoding != nullptr) {
        scenes.services().Provide(*decoding);
    }
}

AudioModule::AudioModule(SceneManager& sceneManager, AudioService& service, AudioDecoder* decoder)
    : scenes(sceneManager), audio(service), decoding(decoder)
{
    scenes.services().Provide(audio);
    if (decoding != nullptr) {
        scenes.services().Provide(*decoding);
    }
}

AudioModule::~AudioModule()
{
    scenes.services().Withdraw(audio);
    if (decoding != nullptr) {
        scenes.services().Withdraw(*decoding);
    }
}

void AudioModule::OnApplicationPause(bool paused)
{
    if (paused == appPaused) {
        return;
    }
    appPaused = paused;
    if (paused) {
        audio.PauseAll();
    } else {
        audio.ResumeAll();
    }
}

void AudioModule::Animate()
{
    for (AudioSource* source : scenes.FindObjectsOfType<AudioSource>()) {
        if (!source->IsPendingDestroy()) {
            source->Sync();
        }
    }
    PlaceListener();
    audio.Update(scenes.time().unscaledTime());
}

void AudioModule::PlaceListener()
{
    const AudioListener* listener = AudioListener::Active(scenes);
    if (listener == nullptr) {
        return;
    }
    const Transform& ears = listener->transform();
    audio.SetListenerPose(ears.position(), ears.rotation());
}

} // namespace facility
