#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace facility::test {

// A text glTF model of a strip 0.2 wide and 2 tall standing on the origin, facing +z in the file's right-handed
// space: six vertices in rows at y = 0, 1 and 2. The bottom two rows weigh on the joint "Root" (at the origin),
// the top row on its child "Tip" (at y = 1), so turning "Tip" bends the top half about the middle. The clip
// "bend" (looping) turns "Tip" from no turn at 0 s to 90 degrees about +z at 1 s. Its buffer is inside the file.
// Tests change the JSON to make broken files.
nlohmann::json SkinnedStripModel();

// Adds an accessor of the values (in a buffer of their own, so the file's other data stays as it is) and
// returns its index: tests point a part of the model at other data with it.
int AddFloatAccessor(nlohmann::json& model, const std::vector<float>& values, const char* type);
int AddShortAccessor(nlohmann::json& model, const std::vector<std::uint16_t>& values, const char* type);

std::vector<std::uint8_t> ModelBytes(const nlohmann::json& model);

} // namespace facility::test
