/*
 * Exercises the Services registry with two objects of one type: a lookup yields null or throws
 * while nothing is registered, a second Provide replaces the first, and withdrawing the replaced
 * object leaves the current one in place.
 */
#include "engine/scene/Services.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

struct AudioLike {
    int volume = 3;
};

TEST(Scene_Services, ProvidedServiceIsFoundUntilItsOwnerWithdrawsIt)
{
    Services services;
    AudioLike first;
    AudioLike second;
    EXPECT_EQ(services.Find<AudioLike>(), nullptr);
    EXPECT_THROW((void)services.Get<AudioLike>(), MissingServiceError);

    services.Provide(first);
    services.Provide(second);
    EXPECT_EQ(&services.Get<AudioLike>(), &second);

    services.Withdraw(first);
    EXPECT_EQ(services.Find<AudioLike>(), &second) << "only the registered one may withdraw";
    services.Withdraw(second);
    EXPECT_EQ(services.Find<AudioLike>(), nullptr);
}

} // namespace
} // namespace facility
