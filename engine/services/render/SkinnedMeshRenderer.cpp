/*
 * Draws a model's skinned mesh in the pose held by scene objects. BuildSkeleton matches the skin's
 * joints to objects below this one by name, makes the absent ones and records them in `links`.
 * CreateEntry takes the mesh, materials and joint bounds from the render assets, and SyncToScene
 * rewrites the joint matrices when the pose stamp changes. Awake and CreateEntry both ask for the
 * skeleton, so either may come first.
 */
#include "engine/services/render/SkinnedMeshRenderer.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

const ComponentType& SkinnedMeshRenderer::StaticType()
{
    static const ComponentType type = ComponentType::Define<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    return type;
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& fields) { fields.Field("model", model); }

MeshId SkinnedMeshRenderer::sharedMesh()
{
    (void)EnsureEntry();
    return meshId;
}

void SkinnedMeshRenderer::Awake()
{
    // The skeleton needs only the model, so the joint objects are made even without a render
    // module.
    if (const LoadedModel* loaded = FindModel()) {
        BuildSkeleton(*loaded);
    }
    RenderComponent::Awake();
}

const LoadedModel* SkinnedMeshRenderer::FindModel() const
{
    if (model.empty()) {
        return nullptr;
    }
    ModelLibrary* library = scenes().services().Find<ModelLibrary>();
    if (library == nullptr) {
        Log::Warning("SkinnedMeshRenderer on '" + name() + "': no model library to read '" + model + "'");
        return nullptr;
    }
    return library->Find(model);
}

void SkinnedMeshRenderer::BuildSkeleton(const LoadedModel& loaded)
{
    if (skeletonBuilt) {
        return;
    }
    // Set before the early returns: a model without a usable skin is not examined again, and a
    // second call cannot append the joints twice.
    skeletonBuilt = true;
    const ModelData& data = loaded.data();
    const int meshNode = data.FirstMeshNode();
    if (meshNode < 0) {
        return;
    }
    const ModelNode& node = data.nodes[static_cast<std::size_t>(meshNode)];
    if (node.skin < 0 || !data.meshes[static_cast<std::size_t>(node.mesh)].data.IsSkinned()) {
        return;
    }
    const ModelSkin& skin = data.skins[static_cast<std::size_t>(node.skin)];
    std::vector<int> linkOfNode(data.nodes.size(), -1);
    for (const int joint : skin.joints) {
        const int link = LinkNode(loaded, joint, linkOfNode);
        jointLinks.push_back(link);
        joints.push_back(links[static_cast<std::size_t>(link)].transform);
    }
    inverseBindMatrices = skin.inverseBindMatrices;
}

// Returns the node's index in `links`, linking its ancestors first so that a parent's index is
// lower than its child's. With `links` empty and a chain of nodes 0, 1, 2, asking for node 2 adds
// three links and returns 2; asking for node 1 afterwards returns 1 and adds nothing.
int SkinnedMeshRenderer::LinkNode(const LoadedModel& loaded, int node, std::vector<int>& linkOfNode)
{
    if (linkOfNode[static_cast<std::size_t>(node)] >= 0) {
        return linkOfNode[static_cast<std::size_t>(node)];
    }
    const ModelNode& source = loaded.data().nodes[static_cast<std::size_t>(node)];
    const int parentLink = source.parent >= 0 ? LinkNode(loaded, source.parent, linkOfNode) : -1;
    Transform* parent = parentLink >= 0 ? links[static_cast<std::size_t>(parentLink)].transform.Get() : &transform();
    // An object already there keeps its current local pose; only one made here takes the model's.
    Transform* made = parent != nullptr ? parent->Find(source.name) : nullptr;
    if (made == nullptr && parent != nullptr) {
        made = &scenes().CreateObject(source.name, parent).transform();
        made->SetLocalPosition(source.position);
        made->SetLocalRotation(source.rotation);
        made->SetLocalScale(source.scale);
    }
    links.push_back({Handle<Transform>(made), parentLink});
    linkOfNode[static_cast<std::size_t>(node)] = static_cast<int>(links.size() - 1);
    return linkOfNode[static_cast<std::size_t>(node)];
}

void SkinnedMeshRenderer::CreateEntry(RenderModule& module)
{
    rendererId = module.scene().CreateRenderer({.enabled = false});
    // The new entry holds no pose, so the next sync that draws must write one even if nothing has
    // moved.
    syncedPoseStamp = NoPoseSynced;
    module.Own(*this, rendererId);
    const LoadedModel* loaded = FindModel();
    const RenderAssets::ModelMesh* asset = loaded != nullptr ? module.assets().Model(*loaded) : nullptr;
    if (asset == nullptr) {
        // The list must not stay empty, because the base class reads its first element unchecked.
        materials = {module.assets().SharedMaterial(ShaderNames::diffuse, Color(1.0F), {})};
    } else {
        BuildSkeleton(*loaded);
        meshId = asset->mesh;
        materials = asset->materials;
        jointBounds = asset->jointBounds;
    }
    RendererState& entry = *module.scene().FindRenderer(rendererId);
    entry.mesh = meshId;
    entry.materials = materials;
}

MaterialId SkinnedMeshRenderer::DefaultMaterial(RenderModule& module) const
{
    return module.assets().SharedMaterial(ShaderNames::diffuse, Color(1.0F), {});
}

void SkinnedMeshRenderer::SyncToScene(RenderScene& scene)
{
    // Read through the const overload: the other one hands the entry out for writing, which makes
    // the next render phase look at this renderer again.
    const RendererState* synced = std::as_const(scene).FindRenderer(rendererId);
    if (synced == nullptr) {
        return;
    }
    const bool drawn = IsDrawn();
    // A renderer that is not drawn is posed again when it is drawn next, and only when it or its skeleton moved:
    // a figure that stands still leaves its entry untouched.
    const auto poseStamp = drawn ? PoseStamp() : syncedPoseStamp;
    if (synced->enabled == drawn && synced->visibilityOverride == visibility && synced->mesh == meshId &&
        poseStamp == syncedPoseStamp) {
        return;
    }
    RendererState& entry = *scene.FindRenderer(rendererId);
    entry.enabled = drawn;
    entry.visibilityOverride = visibility;
    entry.mesh = meshId;
    // Only the flags or the mesh differed, or the renderer is not drawn and its pose can wait.
    if (poseStamp == syncedPoseStamp) {
        return;
    }
    syncedPoseStamp = poseStamp;
    entry.worldMatrix = transform().localToWorldMatrix();
    ComputeJointMatrices(entry);
}

std::pair<std::uint64_t, std::size_t> SkinnedMeshRenderer::PoseStamp() const
{
    // Stamps come from one count that only grows, so the newest of them moves whenever any of them does.
    std::uint64_t newest = transform().chainChangeStamp();
    // Counted because a destroyed joint can leave the maximum unchanged: with stamps 12, 9 and 7,
    // losing the 7 keeps 12, but the count drops and the pair differs.
    std::size_t present = 0;
    if (!jointLinks.empty()) {
        for (const Link& link : links) {
            if (const Transform* node = link.transform.Get()) {
                newest = std::max(newest, node->changeStamp());
                ++present;
            }
        }
    }
    return {newest, present};
}

void SkinnedMeshRenderer::ComputeJointMatrices(RendererState& entry)
{
    // Joints and bounds pair by index. Without a match the entry keeps its joint matrices, which
    // are empty on a new entry, so the mesh is drawn as it is.
    if (jointLinks.empty() || jointLinks.size() != jointBounds.size()) {
        return;
    }
    // Each node's matrix in this object's space, parents first: the links were made in that order.
    linkMatrices.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Link& link = links[i];
        const Transform* joint = link.transform.Get();
        // A destroyed joint counts as identity, which keeps the indices aligned and lets its
        // children follow the joint above it.
        const Matrix4 local = joint != nullptr
                                  ? TrsMatrix(joint->localPosition(), joint->localRotation(), joint->localScale())
                                  : Matrix4(1.0F);
        // Without rotation or scale, a joint at (0, 1, 0) under a parent at (0, 2, 0) ends up at
        // (0, 3, 0).
        linkMatrices[i] = link.parent >= 0 ? linkMatrices[static_cast<std::size_t>(link.parent)] * local : local;
    }
    entry.jointMatrices.resize(jointLinks.size());
    std::optional<Bounds> posed;
    for (std::size_t j = 0; j < jointLinks.size(); ++j) {
        // The inverse bind matrix takes the mesh into the joint's space as it was bound, and the
        // link matrix brings it back out where the joint is now; in the bind pose the two cancel.
        entry.jointMatrices[j] = linkMatrices[static_cast<std::size_t>(jointLinks[j])] * inverseBindMatrices[j];
        if (!jointBounds[j]) {
            continue;
        }
        const Bounds moved = jointBounds[j]->Transformed(entry.jointMatrices[j]);
        if (posed) {
            posed->Encapsulate(moved);
        } else {
            posed = moved;
        }
    }
    // The box around the posed joints decides visibility, so it follows limbs that leave the bind
    // pose. If no joint has bounds it is empty, and the scene falls back to the mesh's own.
    entry.localBounds = posed;
}

} // namespace facility
