/*
 * Checks that headless display backends keep the requested width, end the data folder with a
 * slash, and pair the null platform and renderer with scripted input.
 */
#include "engine/app/DisplayBackends.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(App_DisplayBackends, HeadlessRunsHaveNoWindowScriptedInputAndTheNullRenderer)
{
    const DisplayBackends display = CreateDisplayBackends({.width = 320, .height = 200}, true, "/tmp/player");
    EXPECT_EQ(display.platform->Name(), "null");
    EXPECT_EQ(display.platform->Width(), 320);
    EXPECT_EQ(display.platform->DataFolder(), "/tmp/player/");
    ASSERT_NE(display.input, nullptr);
    EXPECT_EQ(display.input->Name(), "scripted");
    EXPECT_EQ(display.renderer->Name(), "null");
}

} // namespace
} // namespace facility
