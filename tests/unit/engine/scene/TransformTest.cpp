#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

class Scene_Transform : public ProbeTest {};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
    EXPECT_NEAR(glm::distance(actual, expected), 0.0F, 1e-4F)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(Scene_Transform, WorldValuesFollowTheParentChain)
{
    Transform& room = build.Object("Room").At({10, 0, 0}).current().transform();
    room.SetLocalRotation(Euler(0, 90, 0));
    room.SetLocalScale({2, 2, 2});
    Transform& lamp = build.Child("Lamp").At({0, 1, 1}).current().transform();

    ExpectNear(lamp.position(), {12, 2, 0}, "position");
    ExpectNear(lamp.forward(), Vec3::right, "forward turns with the parent");
    ExpectNear(lamp.lossyScale(), {2, 2, 2}, "lossy scale");
    ExpectNear(lamp.InverseTransformPoint(lamp.TransformPoint({1, 2, 3})), {1, 2, 3}, "point round trip");
    ExpectNear(Vector3(lamp.localToWorldMatrix() * Vector4(0, 0, 0, 1)), lamp.position(), "matrix");

    lamp.SetPosition({10, 0, 0});
    ExpectNear(lamp.localPosition(), {0, 0, 0}, "world write");
    lamp.SetRotation(IdentityRotation());
    ExpectNear(lamp.localEulerAngles(), {0, 270, 0}, "world rotation write");
}

TEST_F(Scene_Transform, SetParentKeepsTheWorldPoseOrTheLocalOne)
{
    Transform& shelf = build.Object("Shelf").At({5, 0, 0}).current().transform();
    Transform& cup = build.Object("Cup").At({6, 0, 0}).current().transform();
    cup.SetParent(&shelf);
    ExpectNear(cup.position(), {6, 0, 0}, "world pose stays");
    ExpectNear(cup.localPosition(), {1, 0, 0}, "local pose changes");
    cup.SetParent(nullptr, false);
    ExpectNear(cup.position(), {1, 0, 0}, "local pose kept at the top");
    EXPECT_EQ(scenes.activeScene().GetRootGameObjects().back(), &cup.gameObject());

    ScopedLogCapture log;
    cup.SetParent(&shelf);
    shelf.SetParent(&cup);
    EXPECT_EQ(shelf.parent(), nullptr) << "no cycles";
    EXPECT_EQ(log.sink().Lines().size(), 1U);
}

TEST_F(Scene_Transform, TurningAndLooking)
{
    Transform& head = build.Object("Head").current().transform();
    head.Rotate({0, 90, 0});
    ExpectNear(head.forward(), Vec3::right, "yaw turns forward toward right");
    head.LookAt({0, 0, -5});
    ExpectNear(head.forward(), Vec3::back, "look back");
    ExpectNear(head.up(), Vec3::up, "up stays up");
    head.LookAt({0, 10, 0});
    ExpectNear(head.forward(), Vec3::up, "look straight up");
    head.LookAt(head.position());
    ExpectNear(head.forward(), Vec3::up, "looking at itself changes nothing");
}

TEST_F(Scene_Transform, SiblingOrder)
{
    Transform& list = build.Object("List").current().transform();
    build.Child("A").Up().Child("B").Up().Child("C");
    list.GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(list.GetChild(0)->name(), "B");
    EXPECT_EQ(list.GetChild(2)->name(), "A");
    EXPECT_EQ(list.GetChild(2)->GetSiblingIndex(), 2);
    EXPECT_EQ(list.GetChild(3), nullptr);
}

} // namespace
} // namespace facility::test
