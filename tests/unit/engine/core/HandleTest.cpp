/*
 * Checks that a Handle follows one particular object rather than an address: it reads empty once
 * that object is destroyed, and it converts between base and derived types.
 */
#include "engine/core/Handle.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace facility {
namespace {

struct Thing : HandleTarget {
    int value = 0;
};
struct Special final : Thing {};

TEST(Core_Handle, ReadsEmptyOnceTheTargetIsGoneEvenWhenItsSlotIsReused)
{
    auto first = std::make_unique<Thing>();
    first->value = 1;
    const Handle<Thing> stale(*first);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->value, 1);
    first.reset();
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_THROW((void)stale->value, MissingObjectError);
    EXPECT_THROW((void)*stale, MissingObjectError);

    // Many new targets: one of them takes the old slot, and the old handle still reads as empty.
    std::vector<std::unique_ptr<Thing>> later;
    // A new Thing may get the old address, so comparing raw pointers would not be enough to tell
    // it from the destroyed one.
    for (int i = 0; i < 8; ++i) {
        later.push_back(std::make_unique<Thing>());
        EXPECT_FALSE(stale);
        EXPECT_NE(Handle<Thing>(*later.back()), stale);
    }
}

TEST(Core_Handle, ConvertsBetweenTypes)
{
    Special special;
    const Handle<Special> exact(special);
    const Handle<Thing> base = exact;
    EXPECT_EQ(base.Get(), &special);
    EXPECT_EQ(base.As<Special>().Get(), &special);
    Thing plain;
    // As goes by the object's real type, so a Thing that is not a Special gives an empty handle
    // instead of a wrongly typed pointer.
    EXPECT_FALSE(Handle<Thing>(plain).As<Special>());
    EXPECT_FALSE(Handle<Thing>());
    EXPECT_FALSE(Handle<Thing>(nullptr));
    EXPECT_EQ(Handle<Thing>(special), base);
}

} // namespace
} // namespace facility
