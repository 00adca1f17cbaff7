#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/render/RenderIds.hpp"

namespace facility {

// A texture slot holds a decoded texture, a render texture, or nothing.
struct TextureRef {
    TextureId texture{};
    RenderTextureId renderTexture{};

    [[nodiscard]] bool IsEmpty() const { return texture.IsEmpty() && renderTexture.IsEmpty(); }
};

// How a material's pixels meet what is behind them: replacing it, blended by their alpha, or added to it.
// Transparent and additive materials draw after the opaque ones, farthest first, without writing depth.
enum class BlendMode { Opaque, Transparent, Additive };

// A shader by name and its parameters. "_Color" and "_MainTex" are the colour and the main texture.
struct Material {
    std::string name{};
    std::string shader{};
    BlendMode blend = BlendMode::Opaque;
    Color color{1.0F};
    TextureRef mainTexture{};
    Vector2 mainTextureOffset{0.0F};
    Vector2 mainTextureScale{1.0F};
    std::map<std::string, float, std::less<>> floats{};
    std::map<std::string, TextureRef, std::less<>> textures{};

    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property, float fallback = 0.0F) const;
    void SetTexture(std::string_view property, TextureRef texture);
    [[nodiscard]] TextureRef GetTexture(std::string_view property) const;
};

} // namespace facility
