/*
 * Turns the JSON text of a material file into a checked MaterialFile. Parse tests the size, parses
 * the text and hands each member of the top object to a Reader, which picks the check for that key
 * and writes the value into the material being built. The first bad member ends the work with an
 * error, so a caller gets either a complete material or none. Keys that are absent keep the
 * defaults of MaterialFile.
 */
#include "engine/services/render/MaterialFile.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Json.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

namespace {

// Matched exactly, case included: "opaque" is refused.
constexpr std::array<std::pair<std::string_view, BlendMode>, 3> blendModes = {
    {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}}};

// A texture name is a plain file name in the textures folder, without its extension.
bool IsPlainName(std::string_view name)
{
    // The two dot names consist of allowed characters, so the loop below would let them through.
    if (name.empty() || name.size() > MaterialFile::maxNameLength || name == "." || name == "..") {
        return false;
    }
    // No slash, backslash, colon or space passes, so the name cannot hold a path.
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Gives nothing for a value that is not a number or not finite. Callers rely on this for their
// range tests, since NaN would pass a check such as "less than 0".
std::optional<float> FiniteNumber(const Json& value)
{
    const std::optional<float> number = value.IsNumber() ? value.ToFloat() : std::nullopt;
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

// Fills one material, member by member. It keeps a reference to the material and a view of the
// file name, so both must outlive it.
class Reader {
public:
    Reader(MaterialFile& file, std::string_view fileName) : material(file), name(fileName) {}

    Status Member(const std::string& key, const Json& value)
    {
        if (key == "shader") {
            return Shader(value);
        }
        if (key == "color") {
            return Colour(value);
        }
        if (key == "blend") {
            return Blend(value);
        }
        if (key == "textureScale") {
            return Scale(value);
        }
        // Only glossiness has an upper bound: 1.5 is refused for it but accepted for specular.
        // Negative numbers are refused for both, which keeps -1 free to mean that the file gave no
        // value.
        if (key == "specular" || key == "glossiness") {
            const std::optional<float> number = FiniteNumber(value);
            if (!number || *number < 0.0F || (key == "glossiness" && *number > 1.0F)) {
                return Fail(key, key == "glossiness" ? "a number from 0 to 1" : "a number of 0 or more");
            }
            (key == "specular" ? material.specular : material.glossiness) = *number;
            return Status::Ok();
        }
        // Each key is paired with the field it fills, so the four textures share one check. An
        // empty string fails that check; to have no texture, the key is left out.
        for (auto [textureKey, slot] :
             {std::pair{"mainTexture", &material.mainTexture}, std::pair{"normalMap", &material.normalMap},
              std::pair{"specularMap", &material.specularMap}, std::pair{"lightMap", &material.lightMap}}) {
            if (key == textureKey) {
                if (!value.IsString() || !IsPlainName(value.AsString())) {
                    return Fail(key, "a plain texture name");
                }
                *slot = value.AsString();
                return Status::Ok();
            }
        }
        return Fail(key, "a key of a material (unknown)");
    }

private:
    Status Shader(const Json& value)
    {
        if (!value.IsString() || !ShaderNames::IsKnown(value.AsString())) {
            return Fail("shader", "the name of a shader the renderer has");
        }
        material.shader = value.AsString();
        return Status::Ok();
    }

    Status Colour(const Json& value)
    {
        if (!value.IsArray() || value.size() < 3 || value.size() > 4) {
            return Fail("color", "three or four numbers from 0 to 1");
        }
        // Starts at full alpha, so [0.8, 0.8, 0.75] gives an alpha of 1. The material gets the
        // colour only after every channel has passed.
        Color colour{1.0F};
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::optional<float> channel = FiniteNumber(value.At(i));
            if (!channel || *channel < 0.0F || *channel > 1.0F) {
                return Fail("color", "three or four numbers from 0 to 1");
            }
            colour[static_cast<int>(i)] = *channel;
        }
        material.color = colour;
        return Status::Ok();
    }

    Status Blend(const Json& value)
    {
        for (const auto& [blendName, mode] : blendModes) {
            if (value.IsString() && value.AsString() == blendName) {
                material.blend = mode;
                return Status::Ok();
            }
        }
        return Fail("blend", "\"Opaque\", \"Transparent\" or \"Additive\"");
    }

    Status Scale(const Json& value)
    {
        // The size is tested before either element is read; a wrong shape leaves both empty and
        // ends in the same error as a bad number.
        const std::optional<float> x = value.IsArray() && value.size() == 2 ? FiniteNumber(value.At(0)) : std::nullopt;
        const std::optional<float> y = value.IsArray() && value.size() == 2 ? FiniteNumber(value.At(1)) : std::nullopt;
        // Negative scales pass; only 0 is refused.
        if (!x || !y || *x == 0.0F || *y == 0.0F) {
            return Fail("textureScale", "two numbers other than 0");
        }
        material.textureScale = {*x, *y};
        return Status::Ok();
    }

    [[nodiscard]] Status Fail(std::string_view key, std::string_view expected) const
    {
        // For a file "wall.json" with a blend of 3 the text begins: wall.json: "blend" must be
        // "Opaque".
        return Status::Error(std::string(name) + ": \"" + std::string(key) + "\" must be " + std::string(expected));
    }

    MaterialFile& material;
    std::string_view name;
};

} // namespace

Result<MaterialFile> MaterialFile::Parse(std::string_view text, std::string_view fileName)
{
    if (text.size() > maxBytes) {
        return Result<MaterialFile>::Error(std::string(fileName) + ": larger than a material file may be");
    }
    const Result<Json> document = Json::Parse(text, {.maxBytes = maxBytes, .maxDepth = 4});
    if (!document) {
        return Result<MaterialFile>::Error(std::string(fileName) + ": " + document.error());
    }
    // A list or a bare number can be valid JSON too, but has no members to read.
    if (!document->IsObject()) {
        return Result<MaterialFile>::Error(std::string(fileName) + ": a material file holds one object");
    }
    MaterialFile material;
    Reader reader(material, fileName);
    for (const auto& [key, value] : document->Members()) {
        // The reader's message already starts with the file name, so none is added here.
        if (Status read = reader.Member(key, value); !read) {
            return Result<MaterialFile>::Error(read.message());
        }
    }
    return material;
}

} // namespace facility
