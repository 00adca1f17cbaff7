/*
 * Turns the clips of a loaded model into animation clips once, at construction, one curve for each
 * channel, and finds them by name afterwards.
 */
#include "engine/services/model/LoadedModel.hpp"

#include <algorithm>

namespace facility {

namespace {

TransformCurve CurveOf(const ModelData& model, const ModelChannel& channel)
{
    TransformCurve curve;
    curve.path = model.NodePath(channel.node);
    switch (channel.target) {
    case ModelChannelTarget::Translation:
        curve.property = AnimatedProperty::Position;
        break;
    case ModelChannelTarget::Rotation:
        curve.property = AnimatedProperty::Rotation;
        break;
    case ModelChannelTarget::Scale:
        curve.property = AnimatedProperty::Scale;
        break;
    }
    // The key times and the values are parallel lists, so the list matching the target must hold
    // at least as many entries as times. Rotations have a key list of their own; positions and
    // scales share the other.
    for (std::size_t k = 0; k < channel.times.size(); ++k) {
        if (channel.target == ModelChannelTarget::Rotation) {
            curve.rotationKeys.push_back({channel.times[k], channel.rotations[k]});
        } else {
            curve.keys.push_back({channel.times[k], channel.vectors[k]});
        }
    }
    return curve;
}

} // namespace

LoadedModel::LoadedModel(std::string name, ModelData data) : modelName(std::move(name)), model(std::move(data))
{
    // Reads the member, not the parameter, which has already been moved from.
    for (const ModelClip& clip : model.clips) {
        std::vector<TransformCurve> curves;
        curves.reserve(clip.channels.size());
        for (const ModelChannel& channel : clip.channels) {
            curves.push_back(CurveOf(model, channel));
        }
        clipList.push_back(std::make_unique<AnimationClip>(clip.name, clip.length, clip.wrapMode, std::move(curves)));
    }
}

AnimationClip* LoadedModel::FindClip(std::string_view clipName) const
{
    const auto found = std::find_if(clipList.begin(), clipList.end(), [&](const std::unique_ptr<AnimationClip>& clip) {
        return clip->name() == clipName;
    });
    // The model keeps ownership, so the pointer is valid only while the model lives. With
    // duplicate names the first clip wins.
    return found != clipList.end() ? found->get() : nullptr;
}

} // namespace facility
