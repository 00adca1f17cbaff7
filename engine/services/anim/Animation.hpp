#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/services/anim/AnimationPlayer.hpp"

namespace facility {

// Clips played on an object's transform and its children: each clip is a named state with its own speed, time,
// wrap mode and weight. Playback runs on scaled time in the animation phase, so it stands still at time scale 0.
// Events call a method by name on every behaviour of the object.
class Animation final : public Behaviour {
    FACILITY_COMPONENT(Animation)

    // The default clip, played by Play() and, with playAutomatically, on the first activation. May be empty.
    std::string clip;
    // Clips of the animation library that become states named after them; the default clip is always one.
    std::vector<std::string> clips;
    bool playAutomatically = true;
    // A model file whose clips become states named as in the model ("walk", "idle" ...); the default clip may be
    // one of them. Its curves move the model's nodes made child objects by a SkinnedMeshRenderer on this object.
    std::string model;

    void VisitFields(FieldVisitor& fields) override;

    // Each returns false (and logs) when there is no state of that name.
    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3F);
    // Cross-fades once every other state has stopped.
    bool CrossFadeQueued(std::string_view name, float fadeSeconds = 0.3F);
    void Stop() { player.Stop(); }
    void Stop(std::string_view name) { player.Stop(name); }
    [[nodiscard]] bool isPlaying() const { return player.isPlaying(); }
    [[nodiscard]] bool IsPlaying(std::string_view name) const { return player.IsPlaying(name); }
    // A clip made or found at run time, as a state of that name.
    void AddClip(const Handle<AnimationClip>& newClip, std::string name);
    [[nodiscard]] int GetClipCount() const { return player.stateCount(); }
    // The state of that name (its speed, time, wrap mode ...), or null.
    [[nodiscard]] AnimationState* operator[](std::string_view name) { return player.Find(name); }
    // Binds the clips' curves again, after the objects they move were replaced.
    void Rebind() { player.Rebind(); }
    // An event of this object only; the same (time, method) on one clip is kept once.
    bool AddEvent(std::string_view clipName, float time, std::string method);

    // Engine side: the animation module's step of scaled time.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Missing(std::string_view name) const;
    void AddModelClips();

    AnimationPlayer player;
    bool activatedOnce = false;
};

} // namespace facility
