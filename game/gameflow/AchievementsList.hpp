#pragma once

#include <string>

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// One achievement of the scene's list: the id the game grants, its icon (built in, and the picture a content pack
// may give), the name the pop-up shows unchanged, its description and its id at the game-services account
// (empty when it has none).
struct AchievementsList {
    std::string AchID;
    std::string AchImgName;
    std::string AchName;
    std::string AchDesc;
    std::string androidID;
    std::string sprite; // the built-in icon, a texture name

    void VisitFields(FieldVisitor& fields)
    {
        fields.Field("AchID", AchID);
        fields.Field("AchImgName", AchImgName);
        fields.Field("AchName", AchName);
        fields.Field("AchDesc", AchDesc);
        fields.Field("androidID", androidID);
        fields.Field("sprite", sprite);
    }
};

} // namespace facility
