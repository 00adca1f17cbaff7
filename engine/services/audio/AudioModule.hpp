#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/FrameHooks.hpp"
#include "engine/services/audio/AudioDecoder.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

class AudioListener;
class AudioSource;
class SceneManager;

// Sound in the frame. It provides the audio service (and the decoder, when it has one) to components, and at the
// audio point of the frame, after animation has moved the objects, it places every spatial source at its
// object, places the listener at the active AudioListener, and lets the service apply the frame on real time.
// Sources and listeners sign in when they wake and out when they are destroyed, so the frame visits them without
// searching the scene.
// Add it to the engine after the animation module:
//
//     AudioModule audio(engine.scenes(), OpenAudioOutput(settings));
//     engine.AddHooks(audio);
class AudioModule final : public FrameHooks {
public:
    // Owns the service and the decoder (the decoder may be null: clips can then only be made from samples).
    AudioModule(SceneManager& scenes, std::unique_ptr<AudioService> service,
                std::unique_ptr<AudioDecoder> decoder = nullptr);
    // Borrows them; they must outlive the module.
    AudioModule(SceneManager& scenes, AudioService& service, AudioDecoder* decoder = nullptr);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    [[nodiscard]] AudioService& service() { return audio; }
    [[nodiscard]] AudioDecoder* decoder() const { return decoding; }

    // The app went to the background (nothing plays, playback time stands still) or came back.
    void OnApplicationPause(bool paused);

    void Animate() override;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

private:
    void PlaceListener();
    // The listener heard through: the only one enabled on an active object, else the first such in hierarchy
    // order.
    [[nodiscard]] const AudioListener* ActiveListener() const;

    SceneManager& scenes;
    std::unique_ptr<AudioService> ownedService;
    std::unique_ptr<AudioDecoder> ownedDecoder;
    AudioService& audio;
    AudioDecoder* decoding;
    bool appPaused = false;
    std::vector<Handle<AudioSource>> sources;
    std::vector<Handle<AudioListener>> listeners;
};

} // namespace facility
