#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/anim/AnimationTypes.hpp"
#include "engine/services/render/MeshData.hpp"

namespace facility {

// A model file turned into the engine's own terms, in the game's left-handed, y-up space: a tree of nodes, the
// meshes and skins they carry, plain materials and the clips that move the nodes.
struct ModelMaterial {
    std::string name{};
    Color baseColor{1.0F};
};

// A mesh whose sub-meshes pair with materials by index (-1: the model has no material for it).
struct ModelMesh {
    MeshData data{};
    std::vector<int> materials{};
};

struct ModelNode {
    std::string name{};
    int parent = -1;
    Vector3 position{0.0F};
    Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vector3 scale{1.0F};
    int mesh = -1;
    int skin = -1;
};

// The nodes that bend a skinned mesh, with the matrices that take the mesh into each joint's space as it was bound.
struct ModelSkin {
    std::vector<int> joints{};
    std::vector<Matrix4> inverseBindMatrices{};
};

enum class ModelChannelTarget { Translation, Rotation, Scale };

// Keys of one node property, interpolated linearly (rotations spherically).
struct ModelChannel {
    int node = 0;
    ModelChannelTarget target = ModelChannelTarget::Translation;
    std::vector<float> times{};
    // Translations and scales.
    std::vector<Vector3> vectors{};
    std::vector<Quaternion> rotations{};
};

struct ModelClip {
    std::string name{};
    float length = 0.0F;
    // From the file's "wrapMode" note on the clip ("Loop", "Once" ...); Once where it has none.
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ModelChannel> channels{};
};

struct ModelData {
    std::vector<ModelNode> nodes{};
    std::vector<ModelMesh> meshes{};
    std::vector<ModelMaterial> materials{};
    std::vector<ModelSkin> skins{};
    std::vector<ModelClip> clips{};

    // The node's path from the model's root objects, its ancestors' names joined by '/'.
    [[nodiscard]] std::string NodePath(int node) const;
    // The first node that carries a mesh, or -1.
    [[nodiscard]] int FirstMeshNode() const;
};

// What a model file may hold: a file past any of these is refused whole.
struct ModelLimits {
    std::size_t maxFileBytes = std::size_t{16} << 20U;
    std::size_t maxNodes = 1024;
    std::size_t maxMeshes = 256;
    std::size_t maxVerticesPerMesh = 65536;
    std::size_t maxIndicesPerMesh = 3U * 131072U;
    // The GPU skins with one uniform array; the renderer's limit.
    std::size_t maxJoints = 48;
    std::size_t maxClips = 64;
    std::size_t maxKeysPerChannel = 8192;
    std::size_t maxNameBytes = 256;
};

} // namespace facility
