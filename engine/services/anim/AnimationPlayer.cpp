/*
 * Moves named animation states through time and writes their blended result to the transforms of a
 * root and its children. Play, CrossFade and the queue only set flags, times and weights. Advance
 * does the work: it fades and steps each enabled state while collecting crossed events, then
 * poses, switches off what has ended and starts the queue. Pose binds curves to shared target
 * slots and blends layer by layer from the lowest up. Advance returns the event methods instead of
 * calling them, so they can run once the states are no longer being walked.
 */
#include "engine/services/anim/AnimationPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.hpp"

namespace facility {

namespace {

// A frame longer than many short cycles still fires each event a bounded number of times.
constexpr int maximumCrossingsPerEvent = 64;

// Maps the state's time, which is stored unwrapped, into the clip. With length 2, Loop turns both
// 5.5 and -0.5 into 1.5, and PingPong turns 3 into 1, on its way back.
float SampleTime(const AnimationState& state)
{
    const float length = state.length();
    if (length <= 0.0F) {
        return 0.0F;
    }
    switch (state.wrapMode) {
    case WrapMode::Loop: {
        const float within = std::fmod(state.time, length);
        return within < 0.0F ? within + length : within;
    }
    case WrapMode::PingPong: {
        float within = std::fmod(state.time, 2.0F * length);
        within = within < 0.0F ? within + 2.0F * length : within;
        return within <= length ? within : 2.0F * length - within;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    // A ClampForever state's time runs on past the end, and this clamp is what holds its last
    // pose.
    return std::clamp(state.time, 0.0F, length);
}

// Every time `at` within the clip is passed between `from` and `to`, as distances travelled from `from`.
void Crossings(const AnimationState& state, float at, float from, float to, bool includeStart,
               std::vector<float>& travelled)
{
    const double length = state.length();
    const bool forward = to >= from;
    // The start counts only for a fresh state. Otherwise it is normally the end of the previous
    // step, where an event has already fired.
    const auto inRange = [&](double u) {
        if (forward) {
            return (includeStart ? u >= from : u > from) && u <= to;
        }
        return (includeStart ? u <= from : u < from) && u >= to;
    };
    const auto add = [&](double u) {
        if (inRange(u) && travelled.size() < static_cast<std::size_t>(maximumCrossingsPerEvent)) {
            travelled.push_back(static_cast<float>(std::abs(u - from)));
        }
    };
    // Begins with the last occurrence at or before the lower end and climbs by one period. With
    // length 2, an event at 0.5 and a step from 1.5 to 4.7, it tries 0.5, 2.5 and 4.5, and add
    // keeps the last two as distances 1 and 3. The limit on k ends the loop early when the period
    // is tiny.
    const auto periodic = [&](double first, double period) {
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        const double kFirst = std::floor((low - first) / period);
        for (double k = kFirst; first + k * period <= high && k < kFirst + maximumCrossingsPerEvent + 1; k += 1.0) {
            add(first + k * period);
        }
    };
    if (state.wrapMode == WrapMode::Loop && length > 0.0) {
        periodic(at, length);
    } else if (state.wrapMode == WrapMode::PingPong && length > 0.0) {
        periodic(at, 2.0 * length);
        // PingPong passes an inner time twice per cycle: with length 2, the time 0.5 comes at 0.5
        // and again at 3.5. Each end is passed once, so a second series would double its events.
        if (at > 0.0F && at < length) {
            periodic(2.0 * length - at, 2.0 * length);
        }
    } else {
        add(at);
    }
}

// A quaternion and its negative are the same rotation but cancel out when summed. Flipping to the
// reference's side keeps the blend on the shorter way round.
Quaternion SameHemisphere(const Quaternion& q, const Quaternion& reference)
{
    return glm::dot(q, reference) < 0.0F ? -q : q;
}

// The slash test keeps "Arm" from taking in "Armour", while "Arm/Hand" does match.
bool IsAtOrBelow(std::string_view path, std::string_view top)
{
    return path == top || (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '/');
}

} // namespace

void AnimationState::AddMixingTransform(std::string path)
{
    mixingPaths.push_back(std::move(path));
    // Makes the next Pose bind the curves again, now under the changed mask.
    boundClip = {};
}

void AnimationState::RemoveMixingTransform(std::string_view path)
{
    std::erase(mixingPaths, path);
    boundClip = {};
}

// An existing state keeps its time, weights and added events; only its clip and wrap mode are set
// again. Bind notices a changed clip by itself.
AnimationState& AnimationPlayer::AddState(std::string name, const Handle<AnimationClip>& clip)
{
    AnimationState* state = Find(name);
    if (state == nullptr) {
        state = &states.emplace_back();
        state->name = std::move(name);
    }
    state->clip = clip;
    state->wrapMode = clip ? clip->wrapMode() : WrapMode::Once;
    return *state;
}

AnimationState* AnimationPlayer::Find(std::string_view name)
{
    const auto found = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == name; });
    return found != states.end() ? &*found : nullptr;
}

const AnimationState* AnimationPlayer::Find(std::string_view name) const
{
    const auto found = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == name; });
    return found != states.end() ? &*found : nullptr;
}

// Playing backwards starts at the end of the clip. The fresh flag lets the first step fire an
// event that lies exactly on the starting time.
void AnimationPlayer::Restart(AnimationState& state)
{
    state.enabled = true;
    state.fresh = true;
    state.time = state.speed < 0.0F ? state.length() : 0.0F;
}

void AnimationPlayer::Fade(AnimationState& state, float seconds)
{
    if (state.weight == state.targetWeight) {
        return;
    }
    // fadeSeconds is the time for a full change from 0 to 1, so with 2 seconds a fade from 0.5 to
    // 1 takes 1 second. Zero completes the fade in one step, and min and max stop it from
    // overshooting.
    const float step = state.fadeSeconds > 0.0F ? seconds / state.fadeSeconds : 1.0F;
    if (state.weight < state.targetWeight) {
        state.weight = std::min(state.targetWeight, state.weight + step);
    } else {
        state.weight = std::max(state.targetWeight, state.weight - step);
    }
}

// Cuts over without a fade and leaves other layers running. A target that is already enabled keeps
// its time, so calling this every frame does not restart it. Waiting queue entries are dropped.
bool AnimationPlayer::Play(std::string_view name)
{
    AnimationState* target = Find(name);
    if (target == nullptr) {
        return false;
    }
    for (AnimationState& state : states) {
        if (&state != target && state.layer == target->layer) {
            state.enabled = false;
            state.weight = 0.0F;
            state.targetWeight = 0.0F;
        }
    }
    if (!target->enabled) {
        Restart(*target);
    }
    target->weight = 1.0F;
    target->targetWeight = 1.0F;
    lastTarget = target->name;
    queue.clear();
    return true;
}

bool AnimationPlayer::PlayFrom(std::string_view name, float time)
{
    if (!Play(name)) {
        return false;
    }
    // Play succeeded, so Find cannot return null. The time is set afterwards because Play may have
    // restarted the state.
    AnimationState& state = *Find(name);
    state.time = time;
    state.fresh = true;
    return true;
}

bool AnimationPlayer::CrossFade(std::string_view name, float seconds)
{
    AnimationState* target = Find(name);
    if (target == nullptr) {
        return false;
    }
    const float fade = std::max(0.0F, seconds);
    for (AnimationState& state : states) {
        if (state.layer != target->layer) {
            continue;
        }
        // The other states on the layer stay enabled while they fade out, until Advance finds
        // their weight at 0. A zero fade is applied here at once and disables them.
        state.fadeSeconds = fade;
        state.targetWeight = &state == target ? 1.0F : 0.0F;
        if (fade == 0.0F) {
            state.weight = state.targetWeight;
            state.enabled = state.enabled && &state == target;
        }
    }
    if (!target->enabled) {
        Restart(*target);
    }
    // The queue is left alone, unlike in Play: StartQueued starts its entries through this method,
    // and the later ones must survive that.
    lastTarget = target->name;
    return true;
}

bool AnimationPlayer::CrossFadeQueued(std::string_view name, float seconds)
{
    if (Find(name) == nullptr) {
        return false;
    }
    // With an idle layer and no older entry the state starts at once; otherwise it waits for a
    // later Advance.
    queue.push_back({std::string(name), seconds});
    StartQueued();
    return true;
}

void AnimationPlayer::Stop()
{
    for (AnimationState& state : states) {
        state.enabled = false;
        state.weight = 0.0F;
        state.targetWeight = 0.0F;
        state.time = 0.0F;
    }
    queue.clear();
}

// Leaves the queue in place, so a waiting state can follow at the next Advance.
void AnimationPlayer::Stop(std::string_view name)
{
    if (AnimationState* state = Find(name)) {
        state->enabled = false;
        state->weight = 0.0F;
        state->targetWeight = 0.0F;
        state->time = 0.0F;
    }
}

bool AnimationPlayer::isPlaying() const
{
    return std::any_of(states.begin(), states.end(), [](const AnimationState& state) { return state.enabled; });
}

// A state that is fading out still counts as playing, since it stays enabled until its weight
// reaches 0.
bool AnimationPlayer::IsPlaying(std::string_view name) const
{
    const AnimationState* state = Find(name);
    return state != nullptr && state->enabled;
}

// Prefers the state last started by Play or CrossFade. When that one is no longer enabled, the
// highest target weight wins, and the earlier state on a tie.
const AnimationState* AnimationPlayer::Current() const
{
    const AnimationState* last = Find(lastTarget);
    if (last != nullptr && last->enabled) {
        return last;
    }
    const AnimationState* best = nullptr;
    for (const AnimationState& state : states) {
        if (state.enabled && (best == nullptr || state.targetWeight > best->targetWeight)) {
            best = &state;
        }
    }
    return best;
}

bool AnimationPlayer::AddEvent(std::string_view stateName, float time, std::string method)
{
    AnimationState* state = Find(stateName);
    if (state == nullptr) {
        return false;
    }
    AnimationEvent event{time, std::move(method)};
    // An equal event is kept once, so repeating the call does not make it fire twice.
    if (std::find(state->events.begin(), state->events.end(), event) == state->events.end()) {
        state->events.push_back(std::move(event));
    }
    return true;
}

bool AnimationPlayer::Step(AnimationState& state, float seconds, std::vector<std::pair<float, std::string>>& crossed)
{
    const float length = state.length();
    const float from = state.time;
    float to = from + state.speed * seconds;
    bool finished = false;
    // Only Once stops at an end: with length 2, 1.9 plus 0.2 becomes 2 and finishes. Testing to
    // against from keeps a state that stands still, as at speed 0, from finishing.
    if (state.wrapMode == WrapMode::Once && (to >= length || to <= 0.0F) && to != from) {
        to = std::clamp(to, 0.0F, length);
        finished = state.speed >= 0.0F ? to >= length : to <= 0.0F;
    }
    // A state on its way out still moves but fires no events.
    if (state.targetWeight > 0.0F) {
        std::vector<float> travelled;
        const auto collect = [&](const std::vector<AnimationEvent>& events) {
            for (const AnimationEvent& event : events) {
                if (event.time < 0.0F || event.time > length) {
                    continue;
                }
                travelled.clear();
                Crossings(state, event.time, from, to, state.fresh, travelled);
                for (const float distance : travelled) {
                    crossed.emplace_back(distance, event.method);
                }
            }
        };
        if (state.clip) {
            collect(state.clip->events());
        }
        collect(state.events);
    }
    state.time = to;
    state.fresh = false;
    return finished;
}

std::vector<std::string> AnimationPlayer::Advance(float seconds, Transform& root)
{
    std::vector<std::string> methods;
    // Finished states are only noted during the loop. Pose skips disabled states, and their end
    // pose must still be written.
    std::vector<AnimationState*> finished;
    for (AnimationState& state : states) {
        if (!state.enabled) {
            continue;
        }
        Fade(state, seconds);
        std::vector<std::pair<float, std::string>> crossed;
        if (Step(state, seconds, crossed)) {
            finished.push_back(&state);
        }
        // Crossings are gathered event by event, so sorting by distance restores the order in
        // which they were passed. At equal distance the clip's events stay ahead of added ones.
        // Methods of different states are not mixed but follow in state order.
        std::stable_sort(crossed.begin(), crossed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [distance, method] : crossed) {
            methods.push_back(std::move(method));
        }
    }
    Pose(root);
    for (AnimationState& state : states) {
        if (state.enabled && state.targetWeight == 0.0F && state.weight == 0.0F) {
            state.enabled = false;
        }
    }
    for (AnimationState* state : finished) {
        state->enabled = false;
        state->weight = 0.0F;
        state->targetWeight = 0.0F;
    }
    // Comes after the finished states are switched off, because they would keep their layer busy.
    // A state started here first moves in the next Advance.
    StartQueued();
    return methods;
}

// The curve targets are indices into this list, so the bindings must be dropped together with it.
void AnimationPlayer::Rebind()
{
    for (AnimationState& state : states) {
        state.boundClip = {};
    }
    targets.clear();
}

// Looks paths up only when the root, the clip or the mask has changed; otherwise the stored slots
// are reused. The state must have a clip, which Pose checks first.
void AnimationPlayer::Bind(AnimationState& state, Transform& root)
{
    if (boundRoot.Get() != &root) {
        Rebind();
        boundRoot = &root;
    }
    if (state.boundClip.Get() == state.clip.Get() && state.boundClip) {
        return;
    }
    state.boundClip = state.clip;
    state.curveTargets.clear();
    // Each curve gets one entry, -1 if it is masked or its path is not found, so the same index
    // fits both curves and curveTargets.
    for (const TransformCurve& curve : state.clip->curves()) {
        const bool masked = !state.mixingPaths.empty() &&
                            std::none_of(state.mixingPaths.begin(), state.mixingPaths.end(),
                                         [&](const std::string& top) { return IsAtOrBelow(curve.path, top); });
        Transform* target = masked ? nullptr : curve.path.empty() ? &root : root.Find(curve.path);
        if (target == nullptr) {
            state.curveTargets.push_back(-1);
            continue;
        }
        // States that move the same property of the same transform share a slot, which lets
        // PoseLayer add up their weights.
        const auto known = std::find_if(targets.begin(), targets.end(), [&](const PoseTarget& t) {
            return t.transform.Get() == target && t.property == curve.property;
        });
        if (known != targets.end()) {
            state.curveTargets.push_back(static_cast<int>(known - targets.begin()));
            continue;
        }
        targets.push_back({Handle<Transform>(target), curve.property});
        state.curveTargets.push_back(static_cast<int>(targets.size() - 1));
    }
}

void AnimationPlayer::Pose(Transform& root)
{
    layers.clear();
    for (AnimationState& state : states) {
        if (!state.enabled || state.weight <= 0.0F || !state.clip) {
            continue;
        }
        Bind(state, root);
        if (std::find(layers.begin(), layers.end(), state.layer) == layers.end()) {
            layers.push_back(state.layer);
        }
    }
    // Lower layers are written first, so a higher one covers them as far as its weight reaches.
    // The blends are sized only now because Bind may have added targets.
    std::sort(layers.begin(), layers.end());
    blends.resize(targets.size());
    for (const int layer : layers) {
        PoseLayer(layer);
    }
}

void AnimationPlayer::PoseLayer(int layer)
{
    for (const AnimationState& state : states) {
        if (!state.enabled || state.weight <= 0.0F || !state.clip || state.layer != layer) {
            continue;
        }
        const float at = SampleTime(state);
        const std::vector<TransformCurve>& curves = state.clip->curves();
        for (std::size_t i = 0; i < curves.size() && i < state.curveTargets.size(); ++i) {
            const int slot = state.curveTargets[i];
            if (slot < 0) {
                continue;
            }
            Blend& blend = blends[static_cast<std::size_t>(slot)];
            // Weight 0 marks a slot this layer has not used yet, since only weights above 0 get
            // this far. That holds because each touched slot is reset after it is written.
            if (blend.weight == 0.0F) {
                touched.push_back(slot);
            }
            if (curves[i].property == AnimatedProperty::Rotation) {
                const Quaternion rotation = curves[i].EvaluateRotation(at);
                blend.rotation +=
                    (blend.weight > 0.0F ? SameHemisphere(rotation, blend.rotation) : rotation) * state.weight;
            } else {
                blend.sum += curves[i].Evaluate(at) * state.weight;
            }
            blend.weight += state.weight;
        }
    }
    // What a layer's weights leave short of one shows the pose below it: the lower layers' or the object's own.
    for (const int slot : touched) {
        Blend& blend = blends[static_cast<std::size_t>(slot)];
        const PoseTarget& target = targets[static_cast<std::size_t>(slot)];
        if (Transform* transform = target.transform.Get()) {
            // Weights below 1 leave a rest for the present value: x 10 at weight 0.25 over 2 gives
            // 2.5 + 1.5 = 4. Weights above 1 are averaged: 2 and 4 at weight 1 each give 6 / 2 =
            // 3.
            const float rest = std::max(0.0F, 1.0F - blend.weight);
            const float scale = blend.weight > 1.0F ? 1.0F / blend.weight : 1.0F;
            switch (target.property) {
            case AnimatedProperty::Position:
                transform->SetLocalPosition(blend.sum * scale + transform->localPosition() * rest);
                break;
            case AnimatedProperty::Scale:
                transform->SetLocalScale(blend.sum * scale + transform->localScale() * rest);
                break;
            case AnimatedProperty::Rotation: {
                const Quaternion current = SameHemisphere(transform->localRotation(), blend.rotation);
                transform->SetLocalRotation(Normalized(blend.rotation * scale + current * rest));
                break;
            }
            }
        }
        blend = {};
    }
    touched.clear();
}

// Starts at most one entry, and only when its layer has no enabled state with a target weight
// above 0; a state fading out does not hold it back.
void AnimationPlayer::StartQueued()
{
    if (queue.empty()) {
        return;
    }
    const AnimationState* next = Find(queue.front().name);
    const int layer = next != nullptr ? next->layer : 0;
    const bool busy = std::any_of(states.begin(), states.end(), [layer](const AnimationState& state) {
        return state.enabled && state.targetWeight > 0.0F && state.layer == layer;
    });
    if (busy) {
        return;
    }
    // Copied first, because erase destroys the front entry whose name CrossFade still needs.
    const Queued queued = queue.front();
    queue.erase(queue.begin());
    CrossFade(queued.name, queued.seconds);
}

} // namespace facility
