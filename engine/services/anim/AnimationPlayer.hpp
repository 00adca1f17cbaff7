#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/anim/AnimationClip.hpp"

namespace facility {

class Transform;

// One clip as an animated object plays it: its own speed, time, wrap mode, weight and events.
struct AnimationState {
    std::string name;
    Handle<AnimationClip> clip;
    // Negative plays backwards.
    float speed = 1.0F;
    // Seconds since the start, not wrapped: a looping state's time goes on growing.
    float time = 0.0F;
    WrapMode wrapMode = WrapMode::Once;
    float weight = 0.0F;
    bool enabled = false;
    // States of a higher layer are posed over the lower ones by their weight; playing or fading to a state stops
    // or fades only the states of its own layer.
    int layer = 0;

    // Limits the state to the object at `path` (below the animated one) and everything under it, as an upper-body
    // clip over a walk; a state without any plays on every object its clip names.
    void AddMixingTransform(std::string path);
    void RemoveMixingTransform(std::string_view path);

    [[nodiscard]] float length() const { return clip ? clip->length() : 0.0F; }
    [[nodiscard]] float normalizedTime() const { return length() > 0.0F ? time / length() : 0.0F; }
    void SetNormalizedTime(float value) { time = value * length(); }

private:
    friend class AnimationPlayer;

    float targetWeight = 0.0F;
    float fadeSeconds = 0.0F;
    // The first step after a start counts the start time itself, so an event at 0 fires.
    bool fresh = false;
    // Added at run time to this object's copy of the clip.
    std::vector<AnimationEvent> events;
    std::vector<std::string> mixingPaths;
    // The clip the curves were bound for, and for each curve its pose target in the player (-1: none or masked).
    Handle<AnimationClip> boundClip;
    std::vector<int> curveTargets;
};

// The timeline of one animated object: states that play, cross-fade and fire events, and the pose they give its
// transforms. The Animation and Animator components are built on it.
class AnimationPlayer {
public:
    // Adds a state, or gives an existing one of that name the new clip.
    AnimationState& AddState(std::string name, const Handle<AnimationClip>& clip);
    void Clear() { states.clear(); }
    [[nodiscard]] AnimationState* Find(std::string_view name);
    [[nodiscard]] const AnimationState* Find(std::string_view name) const;
    [[nodiscard]] int stateCount() const { return static_cast<int>(states.size()); }

    // Plays the state at full weight and stops every other one. A state that was already playing keeps its
    // time; one that was not starts at its beginning (at its end when its speed is negative).
    bool Play(std::string_view name);
    // Plays the state at full weight from `time` seconds, whether or not it was playing.
    bool PlayFrom(std::string_view name, float time);
    // Fades the state in over `seconds` and every other one out; 0 switches at once.
    bool CrossFade(std::string_view name, float seconds);
    // Cross-fades to the state once no other state plays any more.
    bool CrossFadeQueued(std::string_view name, float seconds);
    void Stop();
    void Stop(std::string_view name);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    // The state playing at the highest target weight, the last one played or faded to.
    [[nodiscard]] const AnimationState* Current() const;

    // Adds an event to this object's copy of the state's clip; the same (time, method) on one state is kept once.
    bool AddEvent(std::string_view stateName, float time, std::string method);

    // Moves every playing state on by `seconds`, poses the transforms below `root`, and returns the methods of
    // the events crossed, in the order they were crossed. Fading-out states fire no events. Each state's curves are
    // bound to their objects the first time it poses (again after its clip or mask changes), never looked up by
    // name each frame; call Rebind after the objects below `root` were replaced.
    std::vector<std::string> Advance(float seconds, Transform& root);
    void Rebind();

private:
    // One property of one object that states pose, shared by every state whose curves name it.
    struct PoseTarget {
        Handle<Transform> transform;
        AnimatedProperty property = AnimatedProperty::Position;
    };
    struct Blend {
        Vector3 sum{0.0F};
        Quaternion rotation{0.0F, 0.0F, 0.0F, 0.0F};
        float weight = 0.0F;
    };

    struct Queued {
        std::string name;
        float seconds = 0.0F;
    };

    static void Restart(AnimationState& state);
    static void Fade(AnimationState& state, float seconds);
    // Moves the time on and collects crossed events; true when a Once state reached its end.
    static bool Step(AnimationState& state, float seconds, std::vector<std::pair<float, std::string>>& crossed);
    void Pose(Transform& root);
    void Bind(AnimationState& state, Transform& root);
    void PoseLayer(int layer);
    void StartQueued();

    std::vector<AnimationState> states;
    std::vector<Queued> queue;
    std::string lastTarget;
    Handle<Transform> boundRoot;
    std::vector<PoseTarget> targets;
    std::vector<Blend> blends;
    // Kept between frames so that posing allocates nothing once it has run.
    std::vector<int> layers;
    std::vector<int> touched;
};

} // namespace facility
