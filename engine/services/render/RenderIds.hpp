#pragma once

#include <cstdint>
#include <functional>

namespace facility {

// An opaque, generational reference to something the renderer holds. A default id is empty; an id whose
// object was destroyed never matches a later object that reuses its slot.
template <typename Tag>
struct RenderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsEmpty() const { return generation == 0; }
    explicit operator bool() const { return !IsEmpty(); }
    friend bool operator==(const RenderId&, const RenderId&) = default;
};

using MeshId = RenderId<struct MeshTag>;
using TextureId = RenderId<struct TextureTag>;
using RenderTextureId = RenderId<struct RenderTextureTag>;
using MaterialId = RenderId<struct MaterialTag>;
using SpriteId = RenderId<struct SpriteTag>;
using CameraId = RenderId<struct CameraTag>;
using RendererId = RenderId<struct RendererTag>;
using LightId = RenderId<struct LightTag>;
using LensFlareId = RenderId<struct LensFlareTag>;
using ParticleSystemId = RenderId<struct ParticleSystemTag>;

} // namespace facility

template <typename Tag>
struct std::hash<facility::RenderId<Tag>> {
    std::size_t operator()(const facility::RenderId<Tag>& id) const noexcept
    {
        return (static_cast<std::size_t>(id.generation) << 32U) ^ id.index;
    }
};
