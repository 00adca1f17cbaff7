#include "engine/services/SpaceConversion.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(Physics_SpaceConversion, VectorsCrossUnchangedAndQuaternionsReorder)
{
    const Vector3 v{1.5F, -2.0F, 3.25F};
    EXPECT_EQ(space::ToBullet(v), (space::Vector3Array{1.5F, -2.0F, 3.25F}));
    EXPECT_EQ(space::FromBullet(space::ToBullet(v)), v);
    EXPECT_EQ(space::ToRecast(v), (space::Vector3Array{1.5F, -2.0F, 3.25F}));
    EXPECT_EQ(space::FromRecast(space::ToRecast(v).data()), v);

    // Bullet stores x, y, z, w; a yaw of 90 degrees is a turn about +y.
    const Quaternion yaw = Euler(0.0F, 90.0F, 0.0F);
    const auto stored = space::ToBullet(yaw);
    EXPECT_NEAR(stored[1], std::sqrt(0.5F), 1e-6F);
    EXPECT_NEAR(stored[3], std::sqrt(0.5F), 1e-6F);
    const Quaternion back = space::FromBullet(stored);
    const Vector3 turned = back * Vec3::forward;
    EXPECT_NEAR(turned.x, 1.0F, 1e-6F) << "a positive yaw still turns forward toward right";
    EXPECT_NEAR(turned.z, 0.0F, 1e-6F);
    EXPECT_NEAR(space::ToRecastYaw(90.0F), glm::half_pi<float>(), 1e-6F);
}

TEST(Physics_SpaceConversion, FrontFacesAreClockwiseSeenFromTheFront)
{
    struct Case {
        const char* name;
        Vector3 a, b, c;
        Vector3 normal;
    };
    // Seen from above (+y) in the game's view, +x is right and +z is up the screen.
    const Case cases[] = {
        {"a floor drawn clockwise from above faces up", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, Vec3::up},
        {"the same floor drawn the other way faces down", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, Vec3::down},
        {"a wall seen from behind faces back", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Vec3::back},
        {"a degenerate triangle has no face", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, Vec3::zero},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(space::FrontFaceNormal(c.a, c.b, c.c), c.normal) << c.name;
    }
}

} // namespace
} // namespace facility
