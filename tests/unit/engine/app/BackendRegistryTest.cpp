/*
 * Tests how the registry chooses among named factories, using a struct that only remembers its
 * name in place of a real back-end. Each registry is filled with factories that succeed or fail on
 * purpose, and the result is checked through the object made, the reported name and the log.
 */
#include "engine/app/BackendRegistry.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

struct Speaker {
    explicit Speaker(std::string n) : name(std::move(n)) {}
    std::string name;
};

Result<std::unique_ptr<Speaker>> Make(const char* name) { return std::make_unique<Speaker>(name); }
Result<std::unique_ptr<Speaker>> Fail(const char* reason) { return Result<std::unique_ptr<Speaker>>::Error(reason); }

TEST(App_BackendRegistry, PicksConfiguredThenDefaultAndFallsBackToNull)
{
    // One row per choice: the configured name, whether "real" can start, and the back-end and log
    // text expected.
    struct Case {
        const char* name;
        const char* configured;
        bool realStarts;
        const char* expected;
        const char* logged;
    };
    const Case cases[] = {
        {"default when nothing is configured", "", true, "real", "audio: using real"},
        {"configured one wins", "other", true, "other", "audio: using other"},
        {"unknown name falls to the default", "nope", true, "real",
         "audio: unknown back-end 'nope', using the default"},
        {"a failing real back-end falls back to null", "", false, "null", "audio: real failed to start (no device)"},
        {"null can be asked for directly", "null", true, "null", "audio: using null"},
    };
    for (const auto& c : cases) {
        // A fresh log and registry for each row, so a message from an earlier row cannot satisfy a
        // later check.
        ScopedLogCapture log;
        BackendRegistry<Speaker> registry("audio");
        const bool realStarts = c.realStarts;
        registry.Register("real", [realStarts] { return realStarts ? Make("real") : Fail("no device"); });
        registry.Register("other", [] { return Make("other"); });
        registry.Register("null", [] { return Make("null"); });

        std::string chosen;
        const auto made = registry.Create(c.configured, &chosen);
        // Must be fatal, since the next line dereferences the pointer.
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->name, c.expected) << c.name;
        EXPECT_EQ(chosen, c.expected) << c.name;
        EXPECT_TRUE(log.sink().Contains(c.logged)) << c.name;
    }
}

// When "null" fails as well there is nothing left to fall back to: the result is a null pointer
// and an error in the log.
TEST(App_BackendRegistry, NothingStartsWhenEveryBackEndFails)
{
    ScopedLogCapture log;
    BackendRegistry<Speaker> registry("render");
    registry.Register("gles3", [] { return Fail("no context"); });
    registry.Register("null", [] { return Fail("broken"); });
    EXPECT_EQ(registry.Create(), nullptr);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "render: no back-end could start"));
}

} // namespace
} // namespace facility
