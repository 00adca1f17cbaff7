/*
 * Builds the Json values of object templates from small pieces: Number rounds, Vector and Colour
 * apply it to their parts, Component and Object assemble the members, and Block and Hidden build
 * on those. Object leaves out an empty tag, a zero rotation, a unit scale and empty lists, so
 * whoever reads the result has to assume these when the member is absent.
 */
#include "game/facility/TemplateJson.hpp"

#include <cmath>

namespace facility::TemplateJson {

// Writes the channels as given, without the rounding that Colour applies.
Json Rgb(double r, double g, double b)
{
    return Json::FromArray({Json::FromFloat(r), Json::FromFloat(g), Json::FromFloat(b), Json::FromFloat(1.0)});
}

// The arithmetic is done in double: 0.1F is about 0.1000000015, which becomes 100.0000015, then
// 100, then 0.1.
Json Number(float value) { return Json::FromFloat(std::round(static_cast<double>(value) * 1000.0) / 1000.0); }

Json Vector(const Vector3& value) { return Json::FromArray({Number(value.x), Number(value.y), Number(value.z)}); }

Json Component(std::string_view type, std::vector<std::pair<std::string, Json>> fields)
{
    if (fields.empty()) {
        return Json::FromObject({{"type", Json::FromString(type)}});
    }
    return Json::FromObject({{"type", Json::FromString(type)}, {"fields", Json::FromObject(fields)}});
}

Json Object(const std::string& name, const std::string& tag, const Vector3& position, std::vector<Json> components,
            std::vector<Json> children, const Vector3& scale, const Vector3& rotation)
{
    std::vector<std::pair<std::string, Json>> members = {{"name", Json::FromString(name)}};
    if (!tag.empty()) {
        members.emplace_back("tag", Json::FromString(tag));
    }
    members.emplace_back("position", Vector(position));
    // The exact value is compared, not the rounded one: a rotation of 0.0001 is still written, as
    // 0.
    if (rotation != Vector3(0.0F)) {
        members.emplace_back("rotation", Vector(rotation));
    }
    if (scale != Vector3(1.0F)) {
        members.emplace_back("scale", Vector(scale));
    }
    if (!components.empty()) {
        members.emplace_back("components", Json::FromArray(components));
    }
    if (!children.empty()) {
        members.emplace_back("children", Json::FromArray(children));
    }
    return Json::FromObject(members);
}

Json Colour(float r, float g, float b) { return Json::FromArray({Number(r), Number(g), Number(b), Number(1.0F)}); }

Json Block(const std::string& name, const Vector3& at, const Vector3& size, const Json& colour, bool solid)
{
    std::vector<Json> components = {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                                    Component("MeshRenderer", {{"color", colour}})};
    if (solid) {
        components.push_back(Component("BoxCollider", {}));
    }
    return Object(name, "", at, std::move(components), {}, size);
}

// Works on a copy of the members and appends "active" without looking for an earlier one, so apply
// it once per object.
Json Hidden(const Json& object)
{
    std::vector<std::pair<std::string, Json>> members = object.Members();
    members.emplace_back("active", Json::FromBool(false));
    return Json::FromObject(members);
}

} // namespace facility::TemplateJson
