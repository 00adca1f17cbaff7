/*
 * Checks that a component's method can be called through its name in text. Bell registers Ring and
 * Crack in its StaticType for CallByName to find; a failure, be it an unknown name or an
 * exception, comes back as a Status and shows in the log.
 */
#include "engine/scene/CallByName.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/scene/Behaviour.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility::test {
namespace {

class Bell final : public Behaviour {
    FACILITY_COMPONENT(Bell)

    int rings = 0;

    void Ring() { ++rings; }
    void Crack() { throw std::runtime_error("cracked"); }
};

const ComponentType& Bell::StaticType()
{
    // The names are given as text, so renaming a method in C++ does not change the name that
    // callers use.
    static const ComponentType type =
        ComponentType::Define<Bell>("Bell").Method("Ring", &Bell::Ring).Method("Crack", &Bell::Crack);
    return type;
}

TEST(Scene_CallByName, CallsARegisteredMethodAndReportsAMissOnce)
{
    HeadlessEngine engine;
    Bell& bell = engine.scenes().CreateObject("Tower").AddComponent<Bell>();
    ScopedLogCapture log;

    EXPECT_TRUE(CallByName(bell, "Ring"));
    EXPECT_EQ(bell.rings, 1);

    const Status missed = CallByName(bell, "Rnig");
    EXPECT_FALSE(missed);
    EXPECT_EQ(missed.message(), "Bell has no method named 'Rnig'");
    EXPECT_FALSE(CallByName(bell, "Rnig")) << "a miss stays a miss";
    // The wrong name was called twice, so a single line proves that the repeat was not logged.
    int lines = 0;
    for (const LogLine& line : log.sink().Lines()) {
        lines += line.text.find("Rnig") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << "the log says it once";

    EXPECT_FALSE(CallByName(bell, "Crack")) << "a method that throws is a failed call";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Bell.Crack: cracked"));
}

} // namespace
} // namespace facility::test
