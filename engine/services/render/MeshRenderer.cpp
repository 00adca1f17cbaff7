/*
 * Keeps a renderer entry in the scene in step with its component: visibility, world matrix, mesh
 * and first material. CreateEntry makes the entry and resolves the material; SyncToScene then
 * refreshes it, doing the costly parts only when a stamp or a remembered field differs. The mesh
 * is read from the object's MeshFilter at each sync.
 */
#include "engine/services/render/MeshRenderer.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& MeshRenderer::StaticType()
{
    static const ComponentType type = ComponentType::Define<MeshRenderer>("MeshRenderer");
    return type;
}

void MeshRenderer::VisitFields(FieldVisitor& fields)
{
    fields.Field("shader", shader);
    fields.Field("color", color);
    fields.Field("mainTexture", mainTexture);
    fields.Field("material", materialName);
}

void MeshRenderer::CreateEntry(RenderModule& module)
{
    rendererId = module.scene().CreateRenderer({.enabled = false});
    // A new entry has no matrix from this object yet; the reset makes the next sync write one even
    // if nothing moved.
    syncedPoseStamp = NoPoseSynced;
    module.Own(*this, rendererId);
    // Needs rendererId set, because it writes the material into the entry.
    ResolveFieldMaterial(module);
}

MaterialId MeshRenderer::DefaultMaterial(RenderModule& module) const
{
    return module.assets().SharedMaterial(shader, color, mainTexture);
}

bool MeshRenderer::FieldMaterialChanged() const
{
    // Once code has taken the materials over, fromFields is false and later field changes have no
    // effect here. An empty list counts as changed, so the first call resolves.
    return fromFields && (materials.empty() || materialName != resolvedMaterialName || shader != resolvedShader ||
                          color != resolvedColor || mainTexture != resolvedTexture);
}

void MeshRenderer::ResolveFieldMaterial(RenderModule& module)
{
    if (!FieldMaterialChanged()) {
        return;
    }
    materials = {materialName.empty() ? module.assets().SharedMaterial(shader, color, mainTexture)
                                      : module.assets().NamedMaterial(materialName)};
    // All four are remembered whichever of them was used; otherwise the comparison would stay true
    // and the material be fetched again at each sync.
    resolvedMaterialName = materialName;
    resolvedShader = shader;
    resolvedColor = color;
    resolvedTexture = mainTexture;
    // SyncToScene does not write materials itself, so the entry is brought up to date here.
    module.scene().FindRenderer(rendererId)->materials = materials;
}

void MeshRenderer::SyncToScene(RenderScene& scene)
{
    RendererState* entry = scene.FindRenderer(rendererId);
    if (entry == nullptr) {
        return;
    }
    entry->enabled = IsDrawn();
    // The world matrix is rebuilt only when this object or a parent moved: most of a level stands still.
    const std::uint64_t poseStamp = transform().chainChangeStamp();
    if (poseStamp != syncedPoseStamp) {
        entry->worldMatrix = transform().localToWorldMatrix();
        syncedPoseStamp = poseStamp;
    }
    entry->visibilityOverride = visibility;
    // Looking the module up costs more than the comparison that tells whether it is needed.
    if (FieldMaterialChanged()) {
        ResolveFieldMaterial(*FindModule());
    }
    MeshFilter* filter = DrawnFilter();
    // Without a filter the id is cleared, so the entry does not keep an earlier mesh.
    entry->mesh = filter != nullptr ? filter->sharedMesh() : MeshId{};
}

MeshFilter* MeshRenderer::DrawnFilter()
{
    if (MeshFilter* known = meshFilter.Get()) {
        return known;
    }
    // Reached on the first look and after the known filter is gone; while the object has none,
    // each sync searches again.
    MeshFilter* found = GetComponent<MeshFilter>();
    meshFilter = found;
    return found;
}

} // namespace facility
