#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// One drink of the scene's drink table: the names it answers to, the liquid's colour, the dispensing clip and
// what drinking it does.
struct VYR294CupsType {
    std::vector<std::string> names;
    Vector4 liquidColor{1.0F};
    std::string message;
    std::string refuseMessage;
    std::string dispenseSound;
    std::string sound;
    float damage = 0.0F;
    std::string deathMessage;
    bool explosion = false;
    float bloodloss = 0.0F;
    float blinkEffect = 0.0F;
    float blinkEffectTimer = 0.0F;

    void VisitFields(FieldVisitor& fields)
    {
        fields.Field("names", names);
        fields.Field("liquidColor", liquidColor);
        fields.Field("message", message);
        fields.Field("refuseMessage", refuseMessage);
        fields.Field("dispenseSound", dispenseSound);
        fields.Field("sound", sound);
        fields.Field("damage", damage);
        fields.Field("deathMessage", deathMessage);
        fields.Field("explosion", explosion);
        fields.Field("bloodloss", bloodloss);
        fields.Field("blinkEffect", blinkEffect);
        fields.Field("blinkEffectTimer", blinkEffectTimer);
    }

    friend bool operator==(const VYR294CupsType&, const VYR294CupsType&) = default;
};

} // namespace facility
