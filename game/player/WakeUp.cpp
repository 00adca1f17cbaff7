/*
 * Runs the opening as one coroutine: it blocks saving and hides the input layer, waits briefly,
 * brings up light and sound, waits for the length of the wake-up clip, then hands over control.
 * The order matters because `GiveControl` shows again the layer that `Wake` hid, through the
 * shared `Input` handle. The animation is only measured here, not started. Objects that are absent
 * are skipped, so the sequence still reaches its end.
 */
#include "game/player/WakeUp.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/FootSteps.hpp"
#include "game/player/Health.hpp"
#include "game/player/Walk.hpp"

namespace facility {

namespace {

template <typename T>
void EnableOn(const GameObject& object)
{
    if (auto* component = object.GetComponent<T>()) {
        component->SetEnabled(true);
    }
}

} // namespace

const ComponentType& WakeUp::StaticType()
{
    static const ComponentType type = ComponentType::Define<WakeUp>("WakeUp");
    return type;
}

void WakeUp::VisitFields(FieldVisitor& fields)
{
    fields.Field("Input", Input);
    fields.Field("WakeUpAnim", WakeUpAnim);
    fields.Field("clip", clip);
}

void WakeUp::Start() { StartCoroutine(Wake()); }

Routine WakeUp::Wake()
{
    if (SavedGames* saves = scenes().FindObjectOfType<SavedGames>()) {
        saves->SetCanSave(false);
    }
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub != nullptr) {
        // The hub's layer replaces whatever the field held; without a hub the field's own value is
        // used.
        Input = hub->input;
        hub->roomName = "start";
    }
    if (GameObject* layer = Input.Get()) {
        layer->SetActive(false);
    }
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableWhiteScreenForTime(0.0F);
    }
    co_await WaitSeconds(LightDelay);
    LightsOn();
    // The length is read after the light delay. With an 8 s clip, control comes about 8.1 s after
    // the start; with no animation or no such clip this wait is 0.
    co_await WaitSeconds(AnimationLength());
    GiveControl();
}

void WakeUp::LightsOn()
{
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = IntroFarClip;
    }
    const LoadFiles* content = LoadFiles::instance.Get();
    // Without loaded content only the sounds are lost; the far clip plane is already set.
    if (content == nullptr) {
        return;
    }
    const GameModSounds& sounds = content->SelectedMod.sounds;
    if (!sounds.IntroLightSFX.empty()) {
        ObjectSound::PlayOneShot(gameObject(), sounds.IntroLightSFX.front());
    }
    ObjectSound::PlayClip(gameObject(), LoadFiles::GetClip(sounds.Music, "Intro"), false);
}

void WakeUp::GiveControl()
{
    if (Health* player = Health::instance.Get()) {
        player->SetMovementEnabled(true);
    }
    // `Walk` writes its values into the `AnimTest` on its own object, so both are enabled together
    // here.
    if (Animation* animation = WakeUpAnim.Get()) {
        const GameObject& motion = animation->gameObject();
        EnableOn<AnimTest>(motion);
        EnableOn<FootSteps>(motion);
        EnableOn<Walk>(motion);
        EnableOn<AudioSource>(motion);
    }
    if (GameObject* layer = Input.Get()) {
        layer->SetActive(true);
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(GameText("game.intro.a1"));
    }
}

double WakeUp::AnimationLength()
{
    Animation* animation = WakeUpAnim.Get();
    if (animation == nullptr) {
        return 0.0;
    }
    const AnimationState* state = (*animation)[clip];
    return state != nullptr ? state->length() : 0.0;
}

} // namespace facility
