#include "engine/core/Cores.hpp"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace facility {
namespace {

#if defined(__linux__)
// A thread held to one core (as a launcher's core limit holds a process) is told it has one, not the machine's count.
TEST(Core_Cores, CountsOnlyTheCoresTheThreadMayUse)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    int heldTo = 0;
    int all = 0;
    std::thread([&] {
        all = UsableCores();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) {
            heldTo = UsableCores();
        }
    }).join();
    EXPECT_EQ(all, CPU_COUNT(&allowed));
    EXPECT_EQ(heldTo, 1);
}
#endif

} // namespace
} // namespace facility
