#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/render/Renderer.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

class MeshFilter;

// Draws the mesh of its object's MeshFilter with materials, one per sub-mesh. Templates name a material asset
// ("material"), or describe the material by shader, colour and texture name; renderers that name or describe the
// same one share it.
class MeshRenderer final : public Renderer {
    FACILITY_COMPONENT(MeshRenderer)

    // The first material while no material was set or copied in code; a change takes effect at the next use.
    std::string shader{ShaderNames::diffuse};
    Color color{1.0F};
    // A texture name from the content's textures, or empty for none.
    std::string mainTexture;
    // A material asset's name; when set it is the first material and the three fields above are not used.
    std::string materialName;

    void VisitFields(FieldVisitor& fields) override;

    void SetSharedMaterial(MaterialId shared) { SetSharedMaterials({shared}); }

protected:
    void CreateEntry(RenderModule& module) override;
    void SyncToScene(RenderScene& scene) override;
    [[nodiscard]] bool FollowsEveryFrame() const override { return false; }
    [[nodiscard]] bool SyncsOnChange() const override { return true; }
    void RefreshMaterials(RenderModule& module) override { ResolveFieldMaterial(module); }
    [[nodiscard]] MaterialId DefaultMaterial(RenderModule& module) const override;
    void MaterialsTakenOver() override { fromFields = false; }

private:
    // The shader, colour or texture field differs from the first material made from them.
    [[nodiscard]] bool FieldMaterialChanged() const;
    // Follows the shader, colour and texture fields while the first material comes from them.
    void ResolveFieldMaterial(RenderModule& module);
    // The object's first MeshFilter, kept from the last look while it lives.
    [[nodiscard]] MeshFilter* DrawnFilter();

    Handle<MeshFilter> meshFilter;
    // The transform stamp the entry's world matrix was made at; NoPoseSynced before the first sync.
    static constexpr std::uint64_t NoPoseSynced = ~std::uint64_t{0};
    std::uint64_t syncedPoseStamp = NoPoseSynced;
    bool fromFields = true;
    std::string resolvedShader;
    Color resolvedColor{0.0F};
    std::string resolvedTexture;
    std::string resolvedMaterialName;
};

} // namespace facility
