#pragma once

#include "engine/services/model/ModelReader.hpp"

namespace facility {

// Reads glTF 2.0 models, binary (".glb") or text (".gltf") with their buffers inside the file: a reference to
// another file is refused, since a model is read from bytes alone. It converts to the game's left-handed space by
// mirroring x, which also turns the triangles' winding round. Textures are not read: materials keep their base
// colour. Meshes draw triangles only; sparse accessors and morph targets are refused.
class GltfModelReader final : public ModelReader {
public:
    GltfModelReader() = default;
    explicit GltfModelReader(const ModelLimits& limits) : bounds(limits) {}

    [[nodiscard]] const ModelLimits& limits() const override { return bounds; }
    [[nodiscard]] Result<ModelData> Read(std::span<const std::uint8_t> bytes, const std::string& name) const override;

private:
    ModelLimits bounds;
};

} // namespace facility
