#pragma once

#include <string>
#include <vector>

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// What the mesh-drawing components share: one entry in the render scene drawn with a material per sub-mesh, the
// first of which can be made the renderer's own, and whether a camera saw it. MeshRenderer and SkinnedMeshRenderer
// say where the mesh and the materials come from.
class Renderer : public RenderComponent {
public:
    // The first material, shared with every renderer that uses it: a change shows on all of them.
    [[nodiscard]] Material& sharedMaterial();
    // This renderer's own copy of the first material, made on first use; later changes touch only this one.
    [[nodiscard]] Material& material();
    [[nodiscard]] const std::vector<MaterialId>& sharedMaterials();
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
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(rendererId); }
    // The entry, made first if need be; throws MissingServiceError without a render module.
    [[nodiscard]] RendererState& Entry();
    // Brings the materials up to date with what they are made from, before they are read.
    virtual void RefreshMaterials(RenderModule& /*module*/) {}
    // The first material when code sets an empty list.
    [[nodiscard]] virtual MaterialId DefaultMaterial(RenderModule& module) const = 0;
    // Code set the materials or made the first one its own: they no longer follow what they were made from.
    virtual void MaterialsTakenOver() {}

    RendererId rendererId{};
    std::vector<MaterialId> materials;
    VisibilityOverride visibility = VisibilityOverride::None;

private:
    bool ownsFirstMaterial = false;
};

} // namespace facility
