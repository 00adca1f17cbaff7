/*
 * Pins the random generator to exact outputs and checks the layers above it. Pcg32 turns a seed
 * into raw 32-bit numbers and maps them to ranges; RandomStream builds points and rotations from
 * such draws; Random offers a shared stream and a separate cosmetic one. ScopedDrawSource swaps
 * the source behind a stream until the scope ends, which lets a test feed scripted draws or record
 * real ones. Tests that use the shared stream seed it first, since its state carries over from one
 * test to the next.
 */
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Pcg32.hpp"
#include "engine/core/RecordingDrawSource.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

// Every expected number below was computed from the generator's definition by a separate program; a change
// here means saved seeds would build different facilities.
TEST(Core_Random, RawOutputsMatchTheFixedGenerator)
{
    struct Case {
        int seed;
        std::vector<std::uint32_t> outputs;
    };
    // The seeds include negative numbers and both ends of the int range, so the conversion from a
    // signed seed is fixed as well.
    const Case cases[] = {
        {42, {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}},
        {0, {0x47c28b93, 0xb98f6a27, 0x7d3dcb1e, 0xf0761116, 0x9cc33f5b, 0xbe0e744d}},
        {-1, {0x1836f28a, 0x41720992, 0x67039735, 0xe39c0b28, 0xdd934c44, 0x04b356a9}},
        {12345, {0xf60105d9, 0xcec02ee0, 0x8774b855, 0xf398bc09, 0x356207f1, 0xbc780c34}},
        {2147483647, {0xddf885b8, 0x372d1802, 0xea880c4e, 0x061aa483, 0x18d32e35, 0x78075293}},
        {-2147483647 - 1, {0x7e25f4d5, 0x460c820f, 0x62c63e80, 0x964db2ad, 0x41e02f30, 0x64853eea}},
    };
    for (const auto& c : cases) {
        Pcg32 generator(c.seed);
        for (std::size_t i = 0; i < c.outputs.size(); ++i) {
            EXPECT_EQ(generator.Next(), c.outputs[i]) << "seed " << c.seed << " output " << i;
        }
    }
}

TEST(Core_Random, InitStateStartsTheSequenceAgain)
{
    Pcg32 generator(7);
    generator.Next();
    generator.InitState(42);
    EXPECT_EQ(generator.Next(), 0xa15c02b7U);
    EXPECT_EQ(generator.Next(), 0x7b47f409U);
}

TEST(Core_Random, IntegerRangesMatchTheFixedGenerator)
{
    struct Case {
        const char* name;
        int seed;
        int a;
        int b;
        std::vector<int> draws;
    };
    // A draw is a plus the raw output modulo the width b - a. With seed 42 the first output is
    // 2707161783, whose remainder by 10 is 3, the first digit expected. In the widest range b - a
    // is 4294967295, which does not fit an int, so the width has to be unsigned.
    const Case cases[] = {
        {"digits", 42, 0, 10, {3, 7, 4, 5, 5, 6, 5, 5}},
        {"around zero", 7, -5, 5, {-2, 3, -2, -5, -5, 4, 1, -2}},
        {"three", 12345, 0, 3, {1, 2, 1, 1, 0, 0, 1, 0}},
        {"negative seed", -1, 100, 1000, {618, 794, 665, 504, 552, 493, 221, 517}},
        {"widest range",
         0,
         -2147483647 - 1,
         2147483647,
         {-943551597, 965700135, -46281954, 1886785814, 482557787, 1041134669, -682441386, -1019834062}},
        // The second raw output, 0x7b47f409, is below the threshold 2^31 - 1 and is drawn again.
        {"rejects below the threshold", 42, -2147483647 - 1, 1, {-1587805514, -1172491473, -2083327342}},
        {"single value", 42, 5, 6, {5, 5, 5}},
        {"empty range gives a", 42, 9, 9, {9, 9}},
        {"reversed range gives a", 42, 9, 3, {9, 9}},
    };
    for (const auto& c : cases) {
        Pcg32 generator(c.seed);
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(generator.Range(c.a, c.b), c.draws[i]) << c.name << ", draw " << i;
        }
    }
}

TEST(Core_Random, EmptyRangesDrawNothing)
{
    Pcg32 generator(42);
    // With b equal to a or below it, the result is a and no raw output is used, so the next output
    // is still the first one for seed 42.
    generator.Range(4, 4);
    generator.Range(4, -4);
    EXPECT_EQ(generator.Next(), 0xa15c02b7U);
}

TEST(Core_Random, FloatRangesMatchTheFixedGenerator)
{
    struct Case {
        const char* name;
        int seed;
        float a;
        float b;
        std::vector<float> draws;
    };
    // A float range may run downwards: the unit draw is scaled by b - a, which is negative in the
    // last case, and added to a.
    const Case cases[] = {
        {"unit", 42, 0.0F, 1.0F, {0.6303102374F, 0.4815666974F, 0.7270081043F, 0.5149375796F, 0.7486034036F}},
        {"offset", 7, -3.5F, 2.25F, {0.1910274029F, -1.069788218F, -2.926213741F, 0.6193385124F, 0.6591539383F}},
        {"ten to twenty", 99, 10.0F, 20.0F, {17.91220856F, 18.07992172F, 17.95513725F, 12.2482481F, 19.34480476F}},
        {"reversed", 5, 2.0F, -2.0F, {-0.4631323814F, -0.683063984F, -1.123775482F, 0.1104637384F, -0.9017980099F}},
    };
    for (const auto& c : cases) {
        Pcg32 generator(c.seed);
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            // Exact: each step of the range is defined in single precision.
            EXPECT_EQ(generator.Range(c.a, c.b), c.draws[i]) << c.name << ", draw " << i;
        }
    }
}

TEST(Core_Random, FloatDrawsReachBothEnds)
{
    // The low 8 bits are dropped and the remaining 24 are divided by 2^24 - 1 = 16777215. So 0xff
    // gives 0, and all bits set give exactly 1, which makes the upper end reachable.
    EXPECT_EQ(Pcg32::UnitFloat(0x000000ffU), 0.0F);
    EXPECT_EQ(Pcg32::UnitFloat(0xffffffffU), 1.0F);
    EXPECT_EQ(Pcg32::UnitFloat(0x80000000U), static_cast<float>(0x800000 / 16777215.0));
}

TEST(Core_Random, ValueIsTheUnitRange)
{
    RandomStream stream(-7);
    EXPECT_EQ(stream.value(), 0.6159257889F);
    EXPECT_EQ(stream.value(), 0.9424703717F);
}

TEST(Core_Random, PointsAndRotationsComeFromTheSameSequence)
{
    RandomStream stream(42);
    const Vector3 point = stream.insideUnitSphere();
    // These are the first three unit draws for seed 42 stretched from 0..1 to -1..1: 0.63031 * 2 -
    // 1 = 0.26062 for x.
    EXPECT_EQ(point, Vector3(0.2606204748F, -0.03686660528F, 0.4540162086F));

    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(glm::length(stream.insideUnitSphere()), 1.0F + 1e-6F);
        EXPECT_NEAR(glm::length(stream.onUnitSphere()), 1.0F, 1e-5F);
        EXPECT_NEAR(glm::length(stream.rotation()), 1.0F, 1e-5F);
    }
}

TEST(Core_Random, PointsOutsideTheBallAreDrawnAgain)
{
    // The first point has squared length 1 + 1 + 0 = 2 and is rejected; the second has 0.5 and is
    // kept. The script holds 14 floats: two points of three and two quaternions of four.
    ScriptedDrawSource script{1.0F, 1.0F, 0.0F, 0.5F, -0.5F, 0.0F, // a corner of the cube, then a point inside
                              0.0F, 0.0F, 0.0F, 0.0F, 0.0F,  1.0F, 0.0F, 0.0F};
    RandomStream stream;
    ScopedDrawSource use(stream, script);
    EXPECT_EQ(stream.insideUnitSphere(), Vector3(0.5F, -0.5F, 0.0F));
    // The zero quaternion has no direction, so four more floats are drawn; they are read as w, x, y, z.
    EXPECT_EQ(stream.rotation(), Quaternion(0.0F, 1.0F, 0.0F, 0.0F));
    EXPECT_EQ(script.Remaining(), 0U);
}

TEST(Core_Random, ScriptedDrawsFailLoudly)
{
    // The type of a literal decides which call may take it: an int or a float serves the matching
    // Range, and an unsigned value serves Next.
    ScriptedDrawSource script{3, 0.25F, 12, 7U};
    EXPECT_EQ(script.Range(0, 10), 3);
    EXPECT_THROW(script.Range(0, 10), ScriptedDrawError) << "a float where an int is asked for";
    // The failed int request left 0.25 in the script, so it is still the next value here.
    EXPECT_EQ(script.Range(0.0F, 1.0F), 0.25F);
    EXPECT_THROW(script.Range(0, 10), ScriptedDrawError) << "12 is outside [0, 10)";
    // An int outside the range is used up even though it throws, so 7 follows. That is also why
    // the message below speaks of draw 5, the position after four scripted values.
    EXPECT_EQ(script.Next(), 7U);
    try {
        script.Range(0.0F, 1.0F);
        ADD_FAILURE() << "an exhausted script must throw";
    } catch (const ScriptedDrawError& error) {
        EXPECT_STREQ(error.what(), "scripted draw 5 for Range(0f, 1f): the script has run out");
    }
}

TEST(Core_Random, ScriptedFloatsMayLieAnywhereBetweenTheEnds)
{
    // Both ends of a reversed range are accepted, while 2.5 lies beyond the larger one.
    ScriptedDrawSource script{2.0F, -2.0F, 2.5F};
    EXPECT_EQ(script.Range(2.0F, -2.0F), 2.0F);
    EXPECT_EQ(script.Range(2.0F, -2.0F), -2.0F);
    EXPECT_THROW(script.Range(2.0F, -2.0F), ScriptedDrawError);
}

TEST(Core_Random, RecordingKeepsTheOrderOfDraws)
{
    Pcg32 generator;
    RecordingDrawSource recording(generator);
    ScopedDrawSource use(Random::Shared(), recording);

    // The seed passes through the recorder to the generator behind it, so it becomes the first
    // record and the draws after it are real.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 10), 3);
    // An empty range is still recorded although it uses no raw output. The unit draw after it
    // therefore comes from the second output, 0.4815667.
    Random::Range(4, 4);
    const float unit = Random::value();
    const std::vector<DrawRecord> expected = {
        {DrawKind::Seed, 42, 0, 0},
        {DrawKind::Int, 0, 10, 3},
        {DrawKind::Int, 4, 4, 4},
        {DrawKind::Float, 0, 1, unit},
    };
    EXPECT_EQ(recording.Records(), expected);
    EXPECT_EQ(recording.Records()[1].Describe(), "Range(0, 10) -> 3");
    EXPECT_EQ(recording.Records()[3].Describe(), "Range(0f, 1f) -> 0.4815667f");
}

TEST(Core_Random, SameSeedGivesTheSameDraws)
{
    // A new generator and recorder for each call keep state from leaking between runs. The records
    // are returned as a copy, because the recorder is destroyed when the lambda ends.
    const auto drawsOf = [](int seed) {
        Pcg32 generator;
        RecordingDrawSource recording(generator);
        ScopedDrawSource use(Random::Shared(), recording);
        Random::InitState(seed);
        for (int i = 0; i < 20; ++i) {
            Random::Range(0, 100);
            Random::insideUnitSphere();
            Random::rotation();
        }
        return recording.Records();
    };
    EXPECT_EQ(drawsOf(1234), drawsOf(1234));
    EXPECT_NE(drawsOf(1234), drawsOf(1235));
}

TEST(Core_Random, ScopedSourceRestoresTheGenerator)
{
    Random::InitState(42);
    {
        ScriptedDrawSource script{8};
        ScopedDrawSource use(Random::Shared(), script);
        EXPECT_EQ(Random::Range(0, 10), 8);
    }
    // The scripted draw did not touch the real generator, so after the scope it continues with the
    // first output for seed 42.
    EXPECT_EQ(Random::Shared().Next(), 0xa15c02b7U);
}

TEST(Core_Random, CosmeticDrawsLeaveTheSharedStreamAlone)
{
    Random::InitState(42);
    // If these two draws came from the shared stream, the raw output checked below would no longer
    // be the first one after seeding.
    Random::Cosmetic().Range(0, 100);
    Random::Cosmetic().value();
    EXPECT_NE(&Random::Cosmetic(), &Random::Shared());
    EXPECT_EQ(Random::Shared().Next(), 0xa15c02b7U);
}

} // namespace
} // namespace facility
