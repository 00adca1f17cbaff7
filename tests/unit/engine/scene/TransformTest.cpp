/*
 * Checks how a Transform turns local position, rotation and scale into world values, and back
 * again when world values are written or the parent changes. The tests build small hierarchies
 * through the fixture's builder, change them and compare the outcome. Most comparisons use
 * hand-computed numbers with a small tolerance; values kept between reads are compared exactly
 * with WalkUp, which recomputes them from the top of the chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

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

    // The lamp's local (0, 1, 1) doubles to (0, 2, 2), the quarter turn about y carries +z to +x
    // and gives (2, 2, 0), and the room's (10, 0, 0) makes it (12, 2, 0).
    ExpectNear(lamp.position(), {12, 2, 0}, "position");
    ExpectNear(lamp.forward(), Vec3::right, "forward turns with the parent");
    ExpectNear(lamp.lossyScale(), {2, 2, 2}, "lossy scale");
    ExpectNear(lamp.InverseTransformPoint(lamp.TransformPoint({1, 2, 3})), {1, 2, 3}, "point round trip");
    ExpectNear(Vector3(lamp.localToWorldMatrix() * Vector4(0, 0, 0, 1)), lamp.position(), "matrix");

    lamp.SetPosition({10, 0, 0});
    ExpectNear(lamp.localPosition(), {0, 0, 0}, "world write");
    // With the room turned 90 degrees, an identity world rotation needs a local turn of -90, which
    // reads back as 270.
    lamp.SetRotation(IdentityRotation());
    ExpectNear(lamp.localEulerAngles(), {0, 270, 0}, "world rotation write");
}

// The world values as a walk up the parent chain computes them.
struct WalkedPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Matrix4 matrix;
};

// Recurses to the top and composes on the way back down. The results are compared with EXPECT_EQ,
// so regrouping a float product here can change the last bits and fail the test. Position goes
// through the parent's own TransformPoint; rotation, scale and matrix are built from local values.
WalkedPose WalkUp(const Transform& transform)
{
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        return {transform.localPosition(), transform.localRotation(), transform.localScale(),
                glm::scale(glm::translate(Matrix4(1.0F), transform.localPosition()) *
                               glm::mat4_cast(transform.localRotation()),
                           transform.localScale())};
    }
    const WalkedPose above = WalkUp(*parent);
    return {
        parent->TransformPoint(transform.localPosition()), above.rotation * transform.localRotation(),
        above.scale * transform.localScale(),
        glm::scale(glm::translate(above.matrix, transform.localPosition()) * glm::mat4_cast(transform.localRotation()),
                   transform.localScale())};
}

// World values are kept between reads; after any change here or above they must be what a walk gives, exactly.
TEST_F(Scene_Transform, KeptWorldValuesFollowEveryChangeAboveThem)
{
    struct Chain {
        Transform& room;
        Transform& shelf;
        Transform& cup;
        Transform& other;
    };
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const Case cases[] = {
        {"the cup's own pose",
         [](Chain& c) {
             c.cup.SetLocalPosition({0, 3, 0});
         }},
        {"the parent moved",
         [](Chain& c) {
             c.shelf.SetLocalPosition({1, 1, 1});
         }},
        {"the top turned", [](Chain& c) { c.room.SetLocalRotation(Euler(0, 45, 0)); }},
        {"the parent scaled",
         [](Chain& c) {
             c.shelf.SetLocalScale({1, 3, 1});
         }},
        {"the cup went under another object, keeping its world pose", [](Chain& c) { c.cup.SetParent(&c.other); }},
        {"the cup went under another object, keeping its local pose",
         [](Chain& c) { c.cup.SetParent(&c.other, false); }},
        {"the parent went under another object", [](Chain& c) { c.shelf.SetParent(&c.other, false); }},
        {"the top went under another object", [](Chain& c) { c.room.SetParent(&c.other); }},
        {"the cup went to the top", [](Chain& c) { c.cup.SetParent(nullptr); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Rounds share one scene, so the number keeps the root names apart, and each round changes
        // a newly built chain.
        const std::string name = std::to_string(round++);
        Transform& room = build.Object("Room" + name).At({10, 0, 0}).current().transform();
        room.SetLocalRotation(Euler(0, 90, 0));
        room.SetLocalScale({2, 2, 2});
        Transform& shelf = build.Child("Shelf").At({0, 1, 1}).current().transform();
        shelf.SetLocalRotation(Euler(10, 0, 30));
        Transform& cup = build.Child("Cup").At({0.5F, 0, 0}).current().transform();
        Transform& other = build.Object("Other" + name).At({-4, 2, 7}).current().transform();
        other.SetLocalRotation(Euler(0, -30, 0));
        other.SetLocalScale({0.5F, 1, 1});
        Chain chain{room, shelf, cup, other};
        // Reading everything first makes the transforms hold values from before the change.
        // Without these reads there would be nothing stale to catch afterwards.
        for (const Transform* kept : {&room, &shelf, &cup}) {
            (void)kept->position();
            (void)kept->rotation();
            (void)kept->lossyScale();
            (void)kept->localToWorldMatrix();
        }
        c.apply(chain);
        for (const Transform* read : {&shelf, &cup}) {
            const WalkedPose walked = WalkUp(*read);
            EXPECT_EQ(read->position(), walked.position) << c.change << ": " << read->name();
            EXPECT_EQ(read->rotation(), walked.rotation) << c.change << ": " << read->name();
            EXPECT_EQ(read->lossyScale(), walked.scale) << c.change << ": " << read->name();
            EXPECT_EQ(read->localToWorldMatrix(), walked.matrix) << c.change << ": " << read->name();
        }
    }
}

TEST_F(Scene_Transform, SetParentKeepsTheWorldPoseOrTheLocalOne)
{
    Transform& shelf = build.Object("Shelf").At({5, 0, 0}).current().transform();
    Transform& cup = build.Object("Cup").At({6, 0, 0}).current().transform();
    // Keeping the world pose is the default: the cup stays at x = 6, so under a shelf at 5 its
    // local x becomes 1. Passing false below keeps that 1, which at the top is also the world x.
    cup.SetParent(&shelf);
    ExpectNear(cup.position(), {6, 0, 0}, "world pose stays");
    ExpectNear(cup.localPosition(), {1, 0, 0}, "local pose changes");
    cup.SetParent(nullptr, false);
    ExpectNear(cup.position(), {1, 0, 0}, "local pose kept at the top");
    EXPECT_EQ(scenes.activeScene().GetRootGameObjects().back(), &cup.gameObject());

    ScopedLogCapture log;
    cup.SetParent(&shelf);
    // The cup already hangs under the shelf, so this would close a loop. The call must leave the
    // shelf at the top and log one line.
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
    // Here the view direction is parallel to the up vector, so their cross product is zero and
    // gives no sideways axis to build a rotation from.
    head.LookAt({0, 10, 0});
    ExpectNear(head.forward(), Vec3::up, "look straight up");
    // A target at the head's own position gives a zero direction; the forward from the previous
    // step must survive.
    head.LookAt(head.position());
    ExpectNear(head.forward(), Vec3::up, "looking at itself changes nothing");
}

TEST_F(Scene_Transform, SiblingOrder)
{
    Transform& list = build.Object("List").current().transform();
    // Up returns to the list after a child, which makes A, B and C siblings instead of a chain.
    // Moving A last gives B, C, A, and index 3 is past the end.
    build.Child("A").Up().Child("B").Up().Child("C");
    list.GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(list.GetChild(0)->name(), "B");
    EXPECT_EQ(list.GetChild(2)->name(), "A");
    EXPECT_EQ(list.GetChild(2)->GetSiblingIndex(), 2);
    EXPECT_EQ(list.GetChild(3), nullptr);
}

} // namespace
} // namespace facility::test
