/*
 * Prints a chosen number of draws from the shared random generator after seeding it, one per line.
 * RunRandom checks the arguments, seeds the stream and then prints either raw outputs or values in
 * a range. Fail reports any bad argument with exit status 2.
 */
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Text.hpp"

namespace facility::tool {

namespace {

constexpr int maximumCount = 10'000'000;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "facility-tool random: %s\n", message.c_str());
    return 2;
}

// Prints draws of the shared generator, so its sequence can be checked from outside the game.
int RunRandom(std::span<const std::string_view> args)
{
    if (args.size() != 2 && args.size() != 4) {
        return Fail("expected SEED COUNT [A B]");
    }
    const Result<int> seed = ParseInt(args[0]);
    const Result<int> count = ParseInt(args[1]);
    if (!seed) {
        return Fail("SEED: " + seed.error());
    }
    if (!count) {
        return Fail("COUNT: " + count.error());
    }
    // Zero is allowed and prints nothing, with exit status 0.
    if (*count < 0 || *count > maximumCount) {
        return Fail("COUNT must be from 0 to " + std::to_string(maximumCount));
    }
    RandomStream& stream = Random::Shared();
    // Seeding comes before the first draw, so the output depends on the arguments and not on
    // earlier use of the shared stream.
    stream.InitState(*seed);
    if (args.size() == 2) {
        for (int i = 0; i < *count; ++i) {
            std::printf("%u\n", stream.Next());
        }
        return 0;
    }
    const Result<int> a = ParseInt(args[2]);
    const Result<int> b = ParseInt(args[3]);
    if (!a || !b) {
        // When A parsed, B must be the one that failed; when both are wrong, only A is reported.
        return Fail((a ? "B: " + b.error() : "A: " + a.error()));
    }
    for (int i = 0; i < *count; ++i) {
        std::printf("%d\n", stream.Range(*a, *b));
    }
    return 0;
}

const ToolCommand command("random",
                          "random SEED COUNT [A B]\n      print COUNT draws of the shared generator after "
                          "seeding it with SEED:\n      integers in [A, B) when A and B are given, else the "
                          "raw 32-bit outputs",
                          RunRandom);

} // namespace

} // namespace facility::tool
