/*
 * Drives the credits list through its enable, update and disable calls: enabling mutes the room
 * sounds, starts the music and puts the list at its local origin, each update moves it up, and
 * disabling stops the music and puts sounds and position back. The fields set in the scene decide
 * the rest. With mainMenu off, a tap is passed to the death screen's Quit, which changes the
 * scene.
 */
#include "game/gameflow/CreditsList.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/DieScreen.hpp"

namespace facility {

const ComponentType& CreditsList::StaticType()
{
    static const ComponentType type = ComponentType::Define<CreditsList>("CreditsList");
    return type;
}

void CreditsList::VisitFields(FieldVisitor& fields)
{
    fields.Field("speed", speed);
    fields.Field("source", source);
    fields.Field("roomsParent", roomsParent);
    fields.Field("mainMenu", mainMenu);
    fields.Field("dieScreen", dieScreen);
}

void CreditsList::OnEnable()
{
    SetRoomVolumes(0.0F);
    if (AudioSource* music = source.Get()) {
        const LoadFiles* content = LoadFiles::instance.Get();
        // A clip already on the source is kept; only an empty source asks the selected mod for
        // "Ending", so a found clip is looked up once.
        if (!music->clip && content != nullptr) {
            music->clip = LoadFiles::GetClip(content->SelectedMod.sounds.Music, "Ending");
        }
        music->volume = 1.0F;
        music->Play();
    }
    transform().SetLocalPosition(Vector3(0.0F));
}

void CreditsList::Update()
{
    // Scaling by the frame time keeps the pace the same at any frame rate: speed 40 over a 0.02 s
    // frame moves the list 0.8 units.
    transform().SetLocalPosition(transform().localPosition() + Vector3(0.0F, speed * time().deltaTime(), 0.0F));
    if (mainMenu || !Tapped()) {
        return;
    }
    if (DieScreen* quit = dieScreen.Get()) {
        quit->Quit();
    }
}

void CreditsList::OnDisable()
{
    // An object being destroyed is not shown again, so nothing is put back.
    if (IsPendingDestroy()) {
        return;
    }
    if (AudioSource* music = source.Get()) {
        music->Stop();
    }
    SetRoomVolumes(1.0F);
    transform().SetLocalPosition(Vector3(0.0F));
}

void CreditsList::SetRoomVolumes(float volume)
{
    const GameObject* parent = roomsParent.Get();
    if (parent == nullptr) {
        return;
    }
    for (AudioSource* sound : parent->GetComponentsInChildren<AudioSource>(true)) {
        sound->volume = volume;
    }
}

// A finger on the screen, or the left button going down this frame. A finger lifted this frame touches no more,
// so the release that pressed the credits button does not leave at once.
bool CreditsList::Tapped() const
{
    const Input* frame = scenes().services().Find<Input>();
    if (frame == nullptr) {
        return false;
    }
    for (int i = 0; i < frame->TouchCount(); ++i) {
        const TouchPhase phase = frame->GetTouch(i).phase;
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) {
            return true;
        }
    }
    return frame->GetMouseButtonDown(0);
}

} // namespace facility
