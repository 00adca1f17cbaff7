/*
 * Keeps the id of the mesh to draw, which comes from a shape name, a shared id or arrays given in
 * code. The name is looked up on use, when it differs from the one last resolved. The setters
 * record the current name as resolved, so their mesh stays until the field gets another name.
 */
#include "engine/services/render/MeshFilter.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& MeshFilter::StaticType()
{
    static const ComponentType type = ComponentType::Define<MeshFilter>("MeshFilter");
    return type;
}

void MeshFilter::VisitFields(FieldVisitor& fields) { fields.Field("mesh", mesh); }

MeshId MeshFilter::sharedMesh()
{
    if (EnsureEntry() && mesh != resolvedName) {
        meshId = mesh.empty() ? MeshId{} : FindModule()->assets().Primitive(mesh);
        resolvedName = mesh;
    }
    return meshId;
}

void MeshFilter::SetSharedMesh(MeshId shared)
{
    EnsureEntry();
    meshId = shared;
    resolvedName = mesh;
    MarkChanged();
}

Status MeshFilter::SetMesh(MeshData data)
{
    if (!EnsureEntry()) {
        return Status::Error("no render module to hold the mesh");
    }
    RenderModule& module = *FindModule();
    RenderScene& scene = module.scene();
    // While the scene still has this filter's mesh, its arrays are replaced under the same id. If
    // the update fails, the id shown before stays in place.
    if (ownMesh && scene.FindMesh(ownMesh) != nullptr) {
        const Status updated = scene.UpdateMesh(ownMesh, std::move(data));
        if (updated) {
            meshId = ownMesh;
            resolvedName = mesh;
            MarkChanged();
        }
        return updated;
    }
    Result<MeshId> made = scene.CreateMesh(std::move(data));
    if (!made.ok()) {
        return made.status();
    }
    ownMesh = *made;
    meshId = ownMesh;
    resolvedName = mesh;
    module.Own(*this, ownMesh);
    MarkChanged();
    return Status::Ok();
}

const MeshData* MeshFilter::meshData()
{
    // Asked first so that a changed name is resolved before the lookup.
    const MeshId shown = sharedMesh();
    RenderModule* module = FindModule();
    return module != nullptr ? module->scene().FindMesh(shown) : nullptr;
}

// A filter has no scene entry of its own; the flag only makes HasEntry true.
void MeshFilter::CreateEntry(RenderModule& /*module*/) { resolved = true; }

} // namespace facility
