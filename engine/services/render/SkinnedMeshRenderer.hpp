#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/render/Renderer.hpp"

namespace facility {

class LoadedModel;
class Transform;

// Draws the mesh of a model file with the model's materials. When the mesh has a skin, the skeleton's nodes become
// ordinary child objects of this one (named as in the model, found again by name on a copy that already has them),
// and the mesh bends with them each frame: an Animation on this object plays the model's clips over them. Its
// bounds follow the joints, so what is visible is the same with every renderer, the headless one too. A model
// without a skin is drawn as it stands.
class SkinnedMeshRenderer final : public Renderer {
    FACILITY_COMPONENT(SkinnedMeshRenderer)

    // A file of the content's "models" folder ("humanoid_soldier.glb").
    std::string model;

    void VisitFields(FieldVisitor& fields) override;

    // The mesh drawn; empty when the model cannot be read or there is no render module.
    [[nodiscard]] MeshId sharedMesh();
    // The skin's joints in the skin's order; empty without a skin.
    [[nodiscard]] const std::vector<Handle<Transform>>& bones() const { return joints; }

protected:
    void Awake() override;
    void CreateEntry(RenderModule& module) override;
    void SyncToScene(RenderScene& scene) override;
    [[nodiscard]] MaterialId DefaultMaterial(RenderModule& module) const override;

private:
    // A node of the skeleton made an object: its parent among the links (-1: this object).
    struct Link {
        Handle<Transform> transform;
        int parent = -1;
    };

    [[nodiscard]] const LoadedModel* FindModel() const;
    // Makes (or finds) the child objects of the skin's joints and the nodes above them.
    void BuildSkeleton(const LoadedModel& loaded);
    int LinkNode(const LoadedModel& loaded, int node, std::vector<int>& linkOfNode);
    // The newest transform stamp of what the entry's pose is made from: this object, its parents and, with a skin,
    // every node of the skeleton; and how many of those nodes are still there.
    [[nodiscard]] std::pair<std::uint64_t, std::size_t> PoseStamp() const;
    void ComputeJointMatrices(RendererState& entry);

    std::vector<Link> links;
    std::vector<Handle<Transform>> joints;
    std::vector<int> jointLinks;
    std::vector<Matrix4> inverseBindMatrices;
    std::vector<std::optional<Bounds>> jointBounds;
    std::vector<Matrix4> linkMatrices;
    MeshId meshId{};
    bool skeletonBuilt = false;
    // The pose stamp the entry's matrices were made at; NoPoseSynced before the first pose.
    static constexpr std::pair<std::uint64_t, std::size_t> NoPoseSynced{~std::uint64_t{0}, 0};
    std::pair<std::uint64_t, std::size_t> syncedPoseStamp = NoPoseSynced;
};

} // namespace facility
