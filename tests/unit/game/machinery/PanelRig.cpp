/*
 * Builds the common rig for the machinery tests and turns the audio service's record into plain
 * lists of clip names. The constructor hooks physics and sound into the engine, then creates the
 * content registry and the player's body. Tests fill the sound table with clips the rig owns, act,
 * and read back what was played.
 */
#include "tests/unit/game/machinery/PanelRig.hpp"

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/content/LoadFiles.hpp"

namespace facility::test {

PanelRig::PanelRig() : physics(scenes, CreateBulletPhysicsWorld(), CreateRecastNavigationWorld())
{
    engine.engine().AddHooks(physics);
    engine.engine().AddHooks(sound);
    content = &scenes.CreateObject("LoadFiles").AddComponent<LoadFiles>();
    // Disabled, so the component serves only as the holder of the sound table; the instance is
    // therefore set by hand.
    content->SetEnabled(false);
    LoadFiles::instance = *content;
    body = &scenes.CreateObject("Body");
    body->SetTag("Player");
    body->transform().SetPosition(FarAway);
    body->AddComponent<CharacterController>();
    body->AddComponent<AudioSource>().playOnAwake = false;
}

PanelRig::~PanelRig()
{
    // Both modules are members and die after this body, so they are unhooked here, in reverse
    // order.
    engine.engine().RemoveHooks(sound);
    engine.engine().RemoveHooks(physics);
}

GameModSounds& PanelRig::sounds() { return content->SelectedMod.sounds; }

Handle<AudioClip> PanelRig::Clip(const std::string& name, float seconds)
{
    StandInRecipe tone;
    tone.duration = seconds;
    // Each clip sits behind its own pointer, so its address stays the same when the vector grows.
    clips.push_back(MakeStandInClip(audio, tone, name).value());
    return *clips.back();
}

std::vector<Handle<AudioClip>> PanelRig::Clips(const std::vector<std::string>& names)
{
    std::vector<Handle<AudioClip>> made;
    for (const std::string& name : names) {
        made.push_back(Clip(name));
    }
    return made;
}

std::vector<std::string> PanelRig::OneShots() const
{
    std::vector<std::string> played;
    for (const AudioCall& call : audio.CallsOf(AudioOp::PlayOneShot)) {
        played.push_back(call.clip);
    }
    return played;
}

std::vector<std::string> PanelRig::Plays() const
{
    std::vector<std::string> played;
    for (const AudioCall& call : audio.CallsOf(AudioOp::Play)) {
        played.push_back(call.clip);
    }
    return played;
}

void PanelRig::MoveBody(const Vector3& position)
{
    body->transform().SetPosition(position);
    engine.RunFor(0.06);
}

} // namespace facility::test
