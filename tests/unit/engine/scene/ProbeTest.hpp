/*
 * Gives scene tests a fresh engine and builder, and resets the static probe journal and hook that
 * tests share.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/engine/scene/Probe.hpp"

namespace facility::test {

// A headless engine and an empty probe journal for each test.
class ProbeTest : public ::testing::Test {
protected:
    ProbeTest()
    {
        Probe::Journal().clear();
        Probe::Hook() = nullptr;
    }
    // Comes before engine is destroyed, so teardown calls cannot reach a hook whose captured
    // locals are gone.
    ~ProbeTest() override { Probe::Hook() = nullptr; }

    static std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> journal = std::move(Probe::Journal());
        // A moved-from vector has unspecified contents.
        Probe::Journal().clear();
        return journal;
    }

    HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    SceneBuilder build{scenes};
};

} // namespace facility::test
