#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"

namespace facility::TemplateJson {

// The pieces of an object template as the built-in room files write them.
Json Rgb(double r, double g, double b);
// Whole millimetres, so the files show 0.1 and not the nearest single-precision value.
Json Number(float value);
Json Vector(const Vector3& value);
Json Component(std::string_view type, std::vector<std::pair<std::string, Json>> fields);
Json Object(const std::string& name, const std::string& tag, const Vector3& position, std::vector<Json> components = {},
            std::vector<Json> children = {}, const Vector3& scale = Vector3(1.0F),
            const Vector3& rotation = Vector3(0.0F));
// An opaque colour in whole millimetres, as `Number` writes.
Json Colour(float r, float g, float b);
// A unit cube scaled to the piece, coloured, solid unless told otherwise.
Json Block(const std::string& name, const Vector3& at, const Vector3& size, const Json& colour, bool solid = true);
// The object, starting hidden.
Json Hidden(const Json& object);

} // namespace facility::TemplateJson
