/*
 * Moves the camera rig for walking, crouching and dying, and sets the controller's walk and run
 * speeds along the way. Update handles the crouch key, then DeathFall, then CrouchHeight, and
 * reaches Bob only while walking and alive; where two steps write the same position, the later one
 * wins. Bob applies the speed rule before it reads the current speed, and times the footsteps by
 * the roll it computes. The crouch and death flags are shared state: other calls set them and the
 * next frame acts on them.
 */
#include "game/player/AnimTest.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/FootSteps.hpp"
#include "game/player/Health.hpp"
#include "game/player/LookAtSomePoint.hpp"
#include "game/player/ScreenShake.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

// The roll at which a footstep sounds. With addAngle at 0 the roll peaks near 1.47 when walking
// and near 1.18 when crouched, so the crouched threshold must be lower or no step would be heard.
constexpr float StandingStep = 1.3F;
constexpr float CrouchedStep = 1.15F;
constexpr float WalkAmplitude = 0.0025F;
constexpr float WalkFrequency = 0.8F;
constexpr float CrouchFrequency = 1.0F;
constexpr float CrouchDepth = 0.7F;
constexpr float CrouchRate = 3.25F;
constexpr float FallDegreesPerSecond = 175.0F;
constexpr float StandUpLimit = 60.0F;
constexpr float VomitShake = 1.25F;

// Without a Health instance the bloodloss counts as 0, which gives the healthy speeds and lets the
// player stand up.
float BloodlossNow()
{
    const Health* health = Health::instance.Get();
    return health != nullptr ? health->Bloodloss : 0.0F;
}

} // namespace

Handle<AnimTest> AnimTest::instance;

const ComponentType& AnimTest::StaticType()
{
    static const ComponentType type = ComponentType::Define<AnimTest>("AnimTest")
                                          .Order(ExecutionOrder::CameraMotion)
                                          .Method("Death", &AnimTest::Death)
                                          .Method("Return", &AnimTest::Return)
                                          .Method("vomit", &AnimTest::vomit);
    return type;
}

void AnimTest::VisitFields(FieldVisitor& fields)
{
    fields.Field("walk", walk);
    fields.Field("fakeWalk", fakeWalk);
    fields.Field("death", death);
    fields.Field("deathAngle", deathAngle);
    fields.Field("deathPos", deathPos);
    fields.Field("crouch", crouch);
    fields.Field("crouchPos", crouchPos);
    fields.Field("addAngle", addAngle);
    fields.Field("addRotAngle", addRotAngle);
    fields.Field("step", step);
    fields.Field("played", played);
    fields.Field("amplitude", amplitude);
    fields.Field("frequency", frequency);
    fields.Field("fpc", fpc);
    fields.Field("lookAtSomePoint", lookAtSomePoint);
    fields.Field("m", m);
}

void AnimTest::Start()
{
    const FirstPersonController* controller = fpc.Get();
    // A rig whose controller belongs to another player does not claim the shared instance; one
    // without a controller does.
    if (controller == nullptr || IsLocalPlayer(controller->gameObject())) {
        instance = this;
    }
    crouch = false;
    fakeWalk = false;
    step = StandingStep;
    amplitude = WalkAmplitude;
    frequency = WalkFrequency;
    stamina = scenes().FindObjectOfType<Stamina>();
    steps = GetComponent<FootSteps>();
}

void AnimTest::OnDestroy()
{
    // Clears the shared pointer only if it is still this one, so a newer instance survives the
    // destruction of an older one.
    if (instance.Get() == this) {
        instance = {};
    }
}

void AnimTest::Death()
{
    // Starting from 0 makes a repeated death play the whole fall again; the movement itself
    // happens in DeathFall.
    deathAngle = 0.0F;
    death = true;
}

// Resets the gaze at once, as DeathFall would on the next frame, and also puts the rig and camera
// back, which DeathFall does not do.
void AnimTest::Return()
{
    death = false;
    if (LookAtSomePoint* gaze = lookAtSomePoint.Get(); gaze != nullptr && gaze->test) {
        gaze->offset = Vec3::up;
        gaze->toLook = {};
        gaze->test = false;
    }
    transform().SetLocalPosition(Vec3::zero);
    if (Transform* camera = cameraNode()) {
        camera->SetLocalPosition(Vec3::up);
    }
}

void AnimTest::ChangeRotation(float rot)
{
    death = false;
    // Kept as well as applied, because Bob adds it to the roll each frame and would otherwise turn
    // the rig back towards upright.
    addRotAngle = rot;
    transform().SetLocalPosition(Vec3::zero);
    Vector3 angles = transform().localEulerAngles();
    angles.z = rot;
    transform().SetLocalEulerAngles(angles);
}

void AnimTest::vomit()
{
    if (FirstPersonController* controller = fpc.Get()) {
        controller->SetEnabled(false);
    }
    if (!crouch) {
        SetFootstepVolume(0.5F);
        crouch = true;
    }
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->shakeAmount = VomitShake;
        // This shake has no end of its own; VomitWait switches it off.
        shake->shakeWithOutTime = true;
    }
    Handle<AudioClip> clip;
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        clip = content->SelectedMod.sounds.vomit;
    }
    if (const Health* health = Health::instance.Get()) {
        ObjectSound::PlayOneShot(health->gameObject(), clip);
    }
    const AudioClip* sound = clip.Get();
    // Half the clip's length: a 4 s clip holds the player for 2 s. Without a clip the wait is 0.
    StartCoroutine(VomitWait(sound != nullptr ? sound->length() / 2.0F : 0.0F));
}

Routine AnimTest::VomitWait(float seconds)
{
    co_await WaitSeconds(seconds);
    if (GameObject* renderer = m.Get()) {
        renderer->SetActive(true);
        m = {};
    }
    crouch = false;
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->shakeWithOutTime = false;
        shake->shakeAmount = 0.0F;
    }
    if (FirstPersonController* controller = fpc.Get()) {
        controller->SetEnabled(true);
    }
}

// Returns a sine wave whose period in seconds is the frequency argument, so a larger value swings
// more slowly. The peak is amplitude times 2 pi / frequency: 0.0025 at 0.8 gives about 0.0196.
float AnimTest::sinSpeed(double t, float amplitude, float frequency, float x)
{
    const double cycle = 2.0 * glm::pi<double>() / frequency;
    return static_cast<float>(cycle * amplitude * std::sin(cycle * (t + x)));
}

void AnimTest::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (input != nullptr && input->GetKeyDown(KeyCode::LeftControl)) {
        if (crouch) {
            StandUp();
        } else {
            Crouch();
        }
    }
    DeathFall();
    CrouchHeight();
    if ((!walk && !fakeWalk) || death) {
        return;
    }
    Bob();
}

void AnimTest::Crouch()
{
    SetFootstepVolume(0.5F);
    step = CrouchedStep;
    crouch = true;
}

void AnimTest::StandUp()
{
    // At a bloodloss of 60 or more the key press is ignored and the player stays crouched.
    if (BloodlossNow() >= StandUpLimit) {
        return;
    }
    amplitude = WalkAmplitude;
    frequency = WalkFrequency;
    step = StandingStep;
    SetFootstepVolume(1.0F);
    crouch = false;
}

void AnimTest::DeathFall()
{
    LookAtSomePoint* gaze = lookAtSomePoint.Get();
    if (!death) {
        if (gaze != nullptr && gaze->test) {
            gaze->offset = Vec3::up;
            gaze->toLook = {};
            gaze->test = false;
        }
        return;
    }
    // The gaze flag is still off only on the first frame of a death, so the side of the fall is
    // drawn once and then kept.
    if (gaze != nullptr && !gaze->test) {
        deathPos = Random::Range(0, 2) == 0 ? 1.0F : -1.0F;
        gaze->test = true;
        gaze->toLook = &transform();
    }
    // At 175 degrees per second the fall takes about half a second. The last step may end slightly
    // past 90, after which the angle holds.
    if (deathAngle < 90.0F) {
        deathAngle += FallDegreesPerSecond * time().deltaTime();
    }
    transform().SetLocalPosition({0.0F, -0.0116F * deathAngle, 0.0F});
    if (Transform* camera = cameraNode()) {
        // At 90 degrees the camera's local height has dropped from 1 to 0.01.
        camera->SetLocalPosition({0.0F, 1.0F - 0.011F * deathAngle, 0.0F});
    }
    if (gaze != nullptr) {
        gaze->offset = {deathAngle * deathPos, 0.0F, 0.0F};
    }
}

void AnimTest::CrouchHeight()
{
    const float before = crouchPos;
    const float dt = time().deltaTime();
    if (crouch && crouchPos < CrouchDepth) {
        // Covers a share of the remaining gap each frame, so the motion slows as it nears its end:
        // at 0.02 s a frame that is 6.5 %, or 0.0455 of the first 0.7.
        crouchPos += (CrouchDepth - crouchPos) * CrouchRate * dt;
    } else if (!crouch && crouchPos > 0.0F) {
        crouchPos -= crouchPos * CrouchRate * dt;
    }
    // A settled crouch height writes nothing, which leaves the camera where DeathFall or Return
    // has put it.
    if (crouchPos != before) {
        if (Transform* camera = cameraNode()) {
            camera->SetLocalPosition({0.0F, 1.0F - crouchPos, 0.0F});
        }
    }
}

void AnimTest::Bob()
{
    if (crouch) {
        amplitude = WalkAmplitude;
        frequency = CrouchFrequency;
        if (Stamina* meter = stamina.Get()) {
            meter->run = false;
        }
    }
    const double t = time().time();
    const float dt = time().deltaTime();
    const float a = sinSpeed(t, amplitude, frequency, 0.0F);
    // Twice the period of the vertical bob, so the rig rises and falls twice for each full sway
    // from side to side.
    const float b = sinSpeed(t, amplitude + addAngle / 1000.0F, 2.0F * frequency, 0.0F) * 150.0F;

    FirstPersonController* controller = fpc.Get();
    float currentSpeed = 0.0F;
    float ratio = 1.0F;
    if (controller != nullptr) {
        // Must come before the speeds are read below, since it writes the controller's limits for
        // this frame.
        ApplySpeedRule(*controller, t);
        currentSpeed = controller->m_CurrentSpeed;
        // Standing still with both speeds at 0 would divide by zero.
        ratio = controller->speedd != 0.0F ? controller->m_CurrentSpeed / controller->speedd : 1.0F;
    }
    transform().SetLocalPosition(MoveTowards(transform().localPosition(), {0.0F, 5.0F * a, 0.0F}, ratio * dt));
    Vector3 angles = transform().localEulerAngles();
    angles.z = b + addRotAngle;
    transform().SetLocalRotation(Slerp(transform().localRotation(), Euler(angles), currentSpeed * dt));

    // Each side of the sway gives one footstep. The played flag stops repeats while the roll is
    // beyond the threshold and clears once it swings back inside.
    if (b >= step || b <= -step) {
        if (!played) {
            if (FootSteps* footSteps = steps.Get()) {
                footSteps->Play();
            }
            played = true;
        }
    } else {
        played = false;
    }
}

void AnimTest::ApplySpeedRule(FirstPersonController& controller, double t) const
{
    const float c = sinSpeed(t, amplitude, 2.0F * frequency, 0.0F);
    const float bloodloss = BloodlossNow();
    const float f = bloodloss / 50.0F;
    if (crouch) {
        float speed = 1.5F;
        if (bloodloss >= 50.0F) {
            // The sine is negative for half of each cycle, so the floor of 0.25 keeps a crouched
            // player moving forward.
            speed = std::max(1.5F * 75.0F * c, 0.25F);
        } else if (bloodloss > 0.0F) {
            // Blends the steady 1.5 into the pulsing speed as bloodloss rises from 0 to 50. At 50,
            // f is 1 and this equals the branch above, so there is no jump.
            speed = std::max(1.5F * (75.0F * c * f + 1.0F - f), 0.25F);
        }
        controller.m_WalkSpeed = speed;
        controller.m_RunSpeed = speed;
        return;
    }
    const Stamina* meter = stamina.Get();
    if (meter != nullptr && meter->superman) {
        controller.m_WalkSpeed = 6.0F;
        controller.m_RunSpeed = 14.0F;
        return;
    }
    if (bloodloss <= 0.0F) {
        controller.m_WalkSpeed = 3.0F;
        controller.m_RunSpeed = 7.0F;
        return;
    }
    // For the walking swing this runs between about 0.23 and 3.17, so it stays positive without a
    // floor.
    const float pulse = 150.0F * c + 1.7F;
    // At a bloodloss of 25, f is 0.5; when the pulse is at its middle value of 1.7, the walk speed
    // is 0.85 + 1.5 = 2.35 and the run speed about 5.4.
    controller.m_WalkSpeed = bloodloss >= 50.0F ? pulse : pulse * f + 3.0F * (1.0F - f);
    controller.m_RunSpeed = controller.m_WalkSpeed * 2.3F;
}

void AnimTest::SetFootstepVolume(float volume) const
{
    if (const FootSteps* footSteps = steps.Get()) {
        ObjectSound::SetVolume(footSteps->gameObject(), volume);
    }
}

// Prefers the gaze component's own transform and falls back to the controller's camera. With
// neither it returns null, so callers check the result.
Transform* AnimTest::cameraNode() const
{
    if (const LookAtSomePoint* gaze = lookAtSomePoint.Get()) {
        return &gaze->transform();
    }
    if (const FirstPersonController* controller = fpc.Get()) {
        return controller->m_Camera.Get();
    }
    return nullptr;
}

} // namespace facility
