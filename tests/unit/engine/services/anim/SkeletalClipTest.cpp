/*
 * Checks how clips move the parts of a small object hierarchy: rotation along the shorter arc,
 * curves bound to objects, and layers limited by a mask. Helper functions build clips whose curves
 * name children by path, and the fixture attaches them to one Animation on the root. The tests
 * start states by name, run quarter-second frames and read the children's transforms back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

const Vector3 diagonal = Normalized(Vector3(1.0F, 1.0F, 0.0F));

// Turns the object at `path` from no turn to `degrees` about `axis` in one second, keyed as quaternions.
std::unique_ptr<AnimationClip> Turn(const std::string& name, const std::string& path, float degrees,
                                    const Vector3& axis = diagonal)
{
    TransformCurve curve{path, AnimatedProperty::Rotation, {}};
    // The ordinary keys stay empty, and the rotation comes from these quaternion keys alone.
    curve.rotationKeys = {{0.0F, IdentityRotation()}, {1.0F, AngleAxis(degrees, axis)}};
    return std::make_unique<AnimationClip>(name, 1.0F, WrapMode::ClampForever, std::vector<TransformCurve>{curve});
}

// Moves the objects at the paths to x = `x` and holds them there.
std::unique_ptr<AnimationClip> Hold(const std::string& name, const std::vector<std::string>& paths, float x)
{
    std::vector<TransformCurve> curves;
    for (const std::string& path : paths) {
        // Two equal keys give the same x at any time in the clip, so results depend only on
        // weights, layers and masks. Looping keeps the state playing however long a test runs.
        curves.push_back({path, AnimatedProperty::Position, {{0.0F, {x, 0.0F, 0.0F}}, {1.0F, {x, 0.0F, 0.0F}}}});
    }
    return std::make_unique<AnimationClip>(name, 1.0F, WrapMode::Loop, std::move(curves));
}

// A figure of a hips object with an arm and a leg below it, on frames of a quarter second.
class Anim_Skeletal : public ::testing::Test {
protected:
    Anim_Skeletal()
    {
        engine.engine().AddHooks(module);
        SceneBuilder build(engine.scenes());
        // Up steps back from Arm to Hips, which makes Leg a sibling of Arm. Paths start below
        // Figure, as in "Hips/Leg".
        build.Object("Figure").Child("Hips").Child("Arm").Up().Child("Leg");
        figure = engine.scenes().Find("Figure");
        animation = &figure->AddComponent<Animation>();
    }
    ~Anim_Skeletal() override { engine.engine().RemoveHooks(module); }

    void Add(std::unique_ptr<AnimationClip> clip)
    {
        // The name is copied first because the clip is given away in the next statement.
        const std::string name = clip->name();
        animation->AddClip(module.library().Add(std::move(clip)), name);
    }
    // The path must lead to an existing object, since the result of Find is dereferenced
    // unchecked.
    [[nodiscard]] Transform& At(const char* path) const { return *figure->transform().Find(path); }

    HeadlessEngine engine{0.25};
    AnimationModule module{engine.scenes()};
    // Both pointers refer to objects owned by the scene.
    GameObject* figure = nullptr;
    Animation* animation = nullptr;
};

TEST_F(Anim_Skeletal, JointRotationsAreSampledAsQuaternionsTheShortWay)
{
    struct Case {
        const char* name;
        float turnTo;
        double after;
        float expectedDegrees;
    };
    // Euler angles interpolated one by one would leave the diagonal axis half way; a turn past 180 degrees is the
    // shorter turn the other way round.
    const Case cases[] = {
        {"a quarter of the way", 120.0F, 0.25, 30.0F},
        {"half way", 120.0F, 0.5, 60.0F},
        {"at the end", 120.0F, 1.0, 120.0F},
        {"held past the end", 120.0F, 1.5, 120.0F},
        {"half way round the shorter side", 300.0F, 0.5, -30.0F},
    };
    for (const Case& c : cases) {
        // The same name is added again in every case, and the newest clip has to win: the last
        // case turns to 300 degrees, which is -60 the short way, so half way is -30.
        Add(Turn("wave", "Hips/Arm", c.turnTo));
        // A clamp-forever state does not end by itself, so it is stopped to let Play begin from
        // the start.
        animation->Stop();
        animation->Play("wave");
        engine.RunFor(c.after);
        const Quaternion expected = AngleAxis(c.expectedDegrees, diagonal);
        EXPECT_LT(Angle(At("Hips/Arm").localRotation(), expected), 0.05F) << c.name;
    }
}

TEST_F(Anim_Skeletal, CurvesStayBoundToTheObjectsTheyFoundFirst)
{
    Add(Hold("walk", {"Hips/Leg"}, 2.0F));
    animation->Play("walk");
    engine.Step();
    EXPECT_FLOAT_EQ(At("Hips/Leg").localPosition().x, 2.0F);

    // The reference is taken before the rename, as "Hips/Leg" leads nowhere afterwards. Setting
    // the position to zero makes sure that the 2 read below was written anew and is not left from
    // the first frame.
    Transform& leg = At("Hips/Leg");
    leg.gameObject().SetName("Shin");
    leg.SetLocalPosition(Vector3(0.0F));
    engine.Step();
    EXPECT_FLOAT_EQ(leg.localPosition().x, 2.0F) << "the curve keeps its object, not its name";
}

TEST_F(Anim_Skeletal, AnUpperBodyClipOnALayerAboveAWalkMovesOnlyWhatItsMaskHolds)
{
    Add(Hold("walk", {"Hips/Arm", "Hips/Leg"}, 1.0F));
    Add(Hold("aim", {"Hips/Arm", "Hips/Leg"}, 5.0F));
    AnimationState& aim = *(*animation)["aim"];
    // The layer is set before the fade starts. On the walk's own layer, fading in the aim would
    // fade the walk out.
    aim.layer = 1;
    aim.AddMixingTransform("Hips/Arm");
    animation->Play("walk");
    engine.Step();
    ASSERT_TRUE(animation->CrossFade("aim", 1.0F));
    // Half way through the fade the aim has weight 0.5, so the arm stands at 1 + (5 - 1) * 0.5 =
    // 3. At full weight it reaches 5, while the leg keeps the walk's 1 throughout.
    engine.RunFor(0.5);

    EXPECT_TRUE(animation->IsPlaying("walk")) << "fading in on layer 1 leaves layer 0 playing";
    EXPECT_FLOAT_EQ(At("Hips/Arm").localPosition().x, 3.0F) << "half of the aim over the walk";
    EXPECT_FLOAT_EQ(At("Hips/Leg").localPosition().x, 1.0F) << "the leg is outside the aim's mask";

    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(At("Hips/Arm").localPosition().x, 5.0F);
    EXPECT_FLOAT_EQ(At("Hips/Leg").localPosition().x, 1.0F);
}

} // namespace
} // namespace facility::test
