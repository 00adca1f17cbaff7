#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/anim/AnimationClip.hpp"
#include "engine/services/model/ModelData.hpp"

namespace facility {

// A model read once and shared by everything that shows or animates it: its data and its clips made into
// animation clips. Clip curves name the nodes by their paths from the model's root, so an Animation on the object
// that holds the model's nodes as children plays them.
class LoadedModel {
public:
    LoadedModel(std::string name, ModelData data);

    [[nodiscard]] const std::string& name() const { return modelName; }
    [[nodiscard]] const ModelData& data() const { return model; }
    [[nodiscard]] AnimationClip* FindClip(std::string_view clipName) const;
    [[nodiscard]] const std::vector<std::unique_ptr<AnimationClip>>& clips() const { return clipList; }

private:
    std::string modelName;
    ModelData model;
    std::vector<std::unique_ptr<AnimationClip>> clipList;
};

} // namespace facility
