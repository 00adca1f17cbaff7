#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderIds.hpp"

namespace facility {

// One loading tip: a picture with a title and descriptions shown one after another.
struct VYRLoadingScreenData {
    std::string name; // the title; empty keeps the previous one; "VYR-990" is the special entry
    std::vector<std::string> descriptions;
    // The picture's asset name, empty for none. The loading screen hands it to its picture widget.
    std::string image;
    // A content pack's picture, made when the pack was read; shown instead of `image` when set.
    SpriteId imageSprite{};
    float skipTime = 0.0F; // seconds each step of this entry stays
    Vector2 imagePos{0.0F, 0.0F};
    Vector2 imageScale{1.0F, 1.0F};
    bool disableBackground = false; // dark background instead of light

    void VisitFields(FieldVisitor& fields)
    {
        fields.Field("name", name);
        fields.Field("descriptions", descriptions);
        fields.Field("image", image);
        fields.Field("skipTime", skipTime);
        fields.Field("imagePos", imagePos);
        fields.Field("imageScale", imageScale);
        fields.Field("disableBackground", disableBackground);
    }
};

} // namespace facility
