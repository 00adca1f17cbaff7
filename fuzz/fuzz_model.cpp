/*
 * Reads one model per input, then checks meshes, nodes and skins in turn and traps at the first
 * broken rule; a refused input ends the run as a pass.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/backends/gltf/GltfModelReader.hpp"

// Models arrive with packs: any bytes must give a model whose every index is in range, or an error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const facility::GltfModelReader reader;
    const facility::Result<facility::ModelData> model = reader.Read({data, size}, "fuzz");
    if (!model.ok()) {
        return 0;
    }
    for (const facility::ModelMesh& mesh : model->meshes) {
        if (!mesh.data.Validate() || mesh.materials.size() != mesh.data.subMeshes.size()) {
            __builtin_trap();
        }
    }
    // Only the upper bound is tested, so with three nodes a parent of -1 or 2 passes and 3 traps.
    // The sizes are cast to int because an unsigned comparison would turn -1 into a huge value.
    for (const facility::ModelNode& node : model->nodes) {
        if (node.parent >= static_cast<int>(model->nodes.size()) ||
            node.mesh >= static_cast<int>(model->meshes.size()) || node.skin >= static_cast<int>(model->skins.size())) {
            __builtin_trap();
        }
    }
    // Joints, unlike node links, may not be negative, and each needs its own inverse bind matrix.
    for (const facility::ModelSkin& skin : model->skins) {
        if (skin.joints.size() > reader.limits().maxJoints || skin.inverseBindMatrices.size() != skin.joints.size() ||
            std::any_of(skin.joints.begin(), skin.joints.end(),
                        [&](int joint) { return joint < 0 || joint >= static_cast<int>(model->nodes.size()); })) {
            __builtin_trap();
        }
    }
    return 0;
}
