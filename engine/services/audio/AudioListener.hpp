#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

class SceneManager;

// The ears of the game. Several may exist at once (a menu screen adds one while the player's is there); the first
// one enabled on an active object, in hierarchy order, is the one heard through.
class AudioListener final : public Behaviour {
    FACILITY_COMPONENT(AudioListener)

    // The listener heard through, or null when there is none.
    [[nodiscard]] static AudioListener* Active(const SceneManager& scenes);

    // The master volume, 0 to 1, of everything heard. It belongs to the engine's audio service, so it holds with
    // no listener at all; without a service it reads 1 and setting it does nothing.
    [[nodiscard]] static float volume(SceneManager& scenes);
    static void SetVolume(SceneManager& scenes, float value);

protected:
    // Signs in with the audio module, which places the ears every frame, and out again.
    void Awake() override;
    void OnDestroy() override;
};

} // namespace facility
