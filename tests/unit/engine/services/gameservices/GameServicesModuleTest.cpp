/*
 * Runs the game services module inside a headless engine, with a fake platform behind it. The
 * module is hooked into the engine, so a frame step delivers the waiting sign-in answer without
 * any explicit Drain.
 */
#include "engine/services/gameservices/GameServicesModule.hpp"

#include <gtest/gtest.h>

#include "engine/services/gameservices/FakeGameServicesBackend.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(GameServices_Module, CallbacksArriveInTheFrameAndUnlocksReachThePlatformOnce)
{
    test::HeadlessEngine engine;
    auto backend = std::make_shared<FakeGameServicesBackend>();
    GameServicesModule module(engine.engine().services(), backend);
    engine.engine().AddHooks(module);
    GameServices& platform = engine.engine().services().Get<GameServices>();

    bool signedIn = false;
    platform.Init([&](bool result) { signedIn = result; });
    EXPECT_FALSE(signedIn) << "the answer waits for the frame";
    engine.Step();
    ASSERT_TRUE(signedIn);
    // The same id is unlocked in three separate frames, as game code that checks a condition every
    // frame would do; the platform must hear of it once.
    for (int frame = 0; frame < 3; ++frame) {
        platform.Unlock("Escaped");
        engine.Step();
    }
    EXPECT_EQ(backend->Unlocked(), (std::vector<std::string>{"Escaped"}));
}

} // namespace
} // namespace facility
