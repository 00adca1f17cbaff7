/*
 * Provides the audio service to the scenes and drives it once per frame. Sources and listeners are
 * held as handles in two lists, which the constructors fill from the scene and Register and
 * Unregister keep current. Animate sends the changes of each source, then the listener's pose, and
 * updates the service last, so that one update covers the whole frame.
 */
#include "engine/services/audio/AudioModule.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

namespace {

// Signing in twice leaves one entry, so a source can do it on each enable, even when the
// constructor has already listed it.
template <typename T>
void SignIn(std::vector<Handle<T>>& list, T& item)
{
    const Handle<T> handle(item);
    if (std::find(list.begin(), list.end(), handle) == list.end()) {
        list.push_back(handle);
    }
}

template <typename T>
void SignOut(std::vector<Handle<T>>& list, T& item)
{
    std::erase(list, Handle<T>(item));
}

// Those that were switched on before the module came.
template <typename T>
void SignInEnabled(const SceneManager& scenes, std::vector<Handle<T>>& list)
{
    for (T* item : scenes.FindObjectsOfType<T>()) {
        if (item->isActiveAndEnabled()) {
            list.emplace_back(*item);
        }
    }
}

// Those that woke before the module came.
template <typename T>
void SignInAwake(const SceneManager& scenes, std::vector<Handle<T>>& list)
{
    for (T* item : scenes.FindObjectsOfType<T>(true)) {
        list.emplace_back(*item);
    }
}

} // namespace

// The reference and the raw pointer are taken from the owned members, which works only because
// those are declared, and so initialized, first. The service must not be null, as it is
// dereferenced here.
AudioModule::AudioModule(SceneManager& sceneManager, std::unique_ptr<AudioService> service,
                         std::unique_ptr<AudioDecoder> decoder)
    : scenes(sceneManager), ownedService(std::move(service)), ownedDecoder(std::move(decoder)), audio(*ownedService),
      decoding(ownedDecoder.get())
{
    scenes.services().Provide(*this);
    scenes.services().Provide(audio);
    if (decoding != nullptr) {
        scenes.services().Provide(*decoding);
    }
    // The two searches differ because sources are listed only while enabled, but listeners from
    // waking until they are destroyed.
    SignInEnabled(scenes, sources);
    SignInAwake(scenes, listeners);
}

// The owning pointers stay empty, so the service and decoder live on after the module.
AudioModule::AudioModule(SceneManager& sceneManager, AudioService& service, AudioDecoder* decoder)
    : scenes(sceneManager), audio(service), decoding(decoder)
{
    scenes.services().Provide(*this);
    scenes.services().Provide(audio);
    if (decoding != nullptr) {
        scenes.services().Provide(*decoding);
    }
    SignInEnabled(scenes, sources);
    SignInAwake(scenes, listeners);
}

// Withdrawn in the body, while owned objects still exist; the members are destroyed only after it.
AudioModule::~AudioModule()
{
    scenes.services().Withdraw(*this);
    scenes.services().Withdraw(audio);
    if (decoding != nullptr) {
        scenes.services().Withdraw(*decoding);
    }
}

void AudioModule::OnApplicationPause(bool paused)
{
    // Repeated notices are dropped, so PauseAll and ResumeAll reach the service strictly in turn.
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
    // One pass both syncs and prunes. A source waiting to be destroyed is no longer synced but
    // keeps its entry until it signs out or its handle reads null.
    std::erase_if(sources, [this](const Handle<AudioSource>& handle) {
        AudioSource* source = handle.Get();
        if (source != nullptr && !source->IsPendingDestroy()) {
            source->Sync(audio);
        }
        return source == nullptr;
    });
    PlaceListener();
    audio.Update(scenes.time().unscaledTime());
}

void AudioModule::Register(AudioSource& source) { SignIn(sources, source); }

void AudioModule::Unregister(AudioSource& source) { SignOut(sources, source); }

void AudioModule::Register(AudioListener& listener) { SignIn(listeners, listener); }

void AudioModule::Unregister(AudioListener& listener) { SignOut(listeners, listener); }

void AudioModule::PlaceListener()
{
    const AudioListener* listener = ActiveListener();
    if (listener == nullptr) {
        return;
    }
    const Transform& ears = listener->transform();
    audio.SetListenerPose(ears.position(), ears.rotation());
}

// Needs no scene search in the usual case of a single enabled listener. The list is in order of
// signing in, which says nothing about the hierarchy, so a second enabled listener hands the
// choice to AudioListener::Active. Returns null when none is enabled.
const AudioListener* AudioModule::ActiveListener() const
{
    const AudioListener* only = nullptr;
    for (const Handle<AudioListener>& handle : listeners) {
        const AudioListener* listener = handle.Get();
        if (listener == nullptr || !listener->isActiveAndEnabled()) {
            continue;
        }
        if (only != nullptr) {
            return AudioListener::Active(scenes);
        }
        only = listener;
    }
    return only;
}

} // namespace facility
