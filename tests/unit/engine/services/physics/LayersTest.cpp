/*
 * Checks the lookup between layer names and numbers, the masks built from them and the refusal to
 * rename a fixed layer.
 */
#include "engine/services/physics/Layers.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace facility {
namespace {

TEST(Physics_Layers, NamesAndMasks)
{
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), IgnoreRaycastLayer);
    EXPECT_EQ(Layers::LayerToName(IgnoreRaycastLayer), "Ignore Raycast");
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(Layers::LayerToName(LayerCount), "");
    // The two masks share no bit, so a default raycast leaves this layer out.
    EXPECT_EQ(DefaultRaycastLayers & Layers::GetMask({"Ignore Raycast"}), 0U);

    Layers::SetName(9, "Doors");
    // Unknown names add no bit, so the mask is 1 + 512 = 513.
    EXPECT_EQ(Layers::GetMask({"Default", "Doors", "Nowhere"}), (1U << 0U) | (1U << 9U));

    ScopedLogCapture capture;
    Layers::SetName(IgnoreRaycastLayer, "Walls");
    EXPECT_EQ(Layers::LayerToName(IgnoreRaycastLayer), "Ignore Raycast") << "fixed layers keep their names";
    EXPECT_TRUE(capture.sink().Contains(LogLevel::Error, "Layers: layer 2 cannot be named \"Walls\""));
}

} // namespace
} // namespace facility
