#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/render/RenderComponent.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

class MeshFilter;

// Draws the mesh of its object's MeshFilter with materials, one per sub-mesh. Templates name a material asset
// ("material"), or describe the material by shader, colour and texture name; renderers that name or describe the
// same one share it.
class MeshRenderer final : public RenderComponent {
    FACILITY_COMPONENT(MeshRenderer)

    // The first material while no material was set or copied in code; a change takes effect at the next use.
    std::string shader{ShaderNames::diffuse};
    Color color{1.0F};
    // A texture name from the content's textures, or empty for none.
    std::string mainTexture;
    // A material asset's name; when set it is the first material and the three fields above are not used.
    std::string materialName;

    void VisitFields(FieldVisitor& fields) override;

    // The first material, shared with every renderer that uses it: a change shows on all of them.
    [[nodiscard]] Material& sharedMaterial();
    // This renderer's own copy of the first material, made on first use; later changes touch only this one.
    [[nodiscard]] Material& material();
    [[nodiscard]] const std::vector<MaterialId>& sharedMaterials();
    void SetSharedMaterial(MaterialId shared) { SetSharedMaterials({shared}); }
    void SetSharedMaterials(std::vector<MaterialId> ids);
    // The name of the main texture ("_MainTex") the sub-mesh is drawn with; empty when the sub-mesh has no
    // material or its material no texture. Physics hits on mesh colliders name the sub-mesh.
    [[nodiscard]] std::string MainTextureName(int subMesh);

    // The bounds were inside the view of a camera that drew in the last render phase.
    [[nodiscard]] bool isVisible() const;
    // The world bounds of the mesh where the object stands now.
    [[nodiscard]] Bounds bounds();
    // Tests force what isVisible answers.
    void SetVisibilityOverride(VisibilityOverride value);
    [[nodiscard]] RendererId id() const { return rendererId; }

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(rendererId); }
    void SyncToScene(RenderScene& scene) override;
    [[nodiscard]] bool FollowsEveryFrame() const override { return false; }
    [[nodiscard]] bool SyncsOnChange() const override { return true; }

private:
    [[nodiscard]] RendererState& Entry();
    // The shader, colour or texture field differs from the first material made from them.
    [[nodiscard]] bool FieldMaterialChanged() const;
    // Follows the shader, colour and texture fields while the first material comes from them.
    void ResolveFieldMaterial(RenderModule& module);
    // The object's first MeshFilter, kept from the last look while it lives.
    [[nodiscard]] MeshFilter* DrawnFilter();

    RendererId rendererId{};
    Handle<MeshFilter> meshFilter;
    // The transform stamp the entry's world matrix was made at; NoPoseSynced before the first sync.
    static constexpr std::uint64_t NoPoseSynced = ~std::uint64_t{0};
    std::uint64_t syncedPoseStamp = NoPoseSynced;
    std::vector<MaterialId> materials;
    bool ownsFirstMaterial = false;
    bool fromFields = true;
    std::string resolvedShader;
    Color resolvedColor{0.0F};
    std::string resolvedTexture;
    std::string resolvedMaterialName;
    VisibilityOverride visibility = VisibilityOverride::None;
};

} // namespace facility
