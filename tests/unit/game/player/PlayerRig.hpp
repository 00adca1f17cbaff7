#pragma once

#include <vector>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/LookAtSomePoint.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/ScreenShake.hpp"
#include "game/player/Stamina.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/unit/game/gameflow/HubTexts.hpp"

namespace facility::test {

// The local player as the vitals, meters and camera motion see it, without physics: the hub, a body with Health and
// the movement controller, a head node with the camera motion, a shake node below it that carries the camera
// node with the gaze and the blur (as in "FPSController"), and the HUD's two meters of 20 pips each. Input is fed
// frame by frame; frames of 0.05 s fall on every tick of the meters.
class PlayerRig {
public:
    PlayerRig()
    {
        SceneManager& scenes = headless.scenes();
        headless.engine().services().Provide(input);
        hub = &scenes.CreateObject("RoomTemplates").AddComponent<RoomTemplates>();
        GiveHubTexts(scenes, *hub);
        body = &scenes.CreateObject("FPSController");
        body->SetTag("Player");
        controller = &body->AddComponent<FirstPersonController>();
        GameObject& head = scenes.CreateObject("Head", &body->transform());
        GameObject& shaken = scenes.CreateObject("Shake", &head.transform());
        shake = &shaken.AddComponent<ScreenShake>();
        GameObject& camera = scenes.CreateObject("Camera", &shaken.transform());
        camera.transform().SetLocalPosition(Vec3::up);
        gaze = &camera.AddComponent<LookAtSomePoint>();
        gaze->player = &body->transform();
        blur = &camera.AddComponent<MotionBlur>();
        controller->m_Camera = &camera.transform();
        motion = &head.AddComponent<AnimTest>();
        motion->fpc = controller;
        motion->lookAtSomePoint = gaze;
        health = &body->AddComponent<Health>();

        GameObject& hud = scenes.CreateObject("HUD");
        stamina = &hud.AddComponent<Stamina>();
        blink = &scenes.CreateObject("BlinkMeter", &hud.transform()).AddComponent<Blink>();
        blink->blackScreen = &scenes.CreateObject("BlackScreen", &hud.transform());
        blink->whiteScreen = &scenes.CreateObject("WhiteScreen", &hud.transform());
        for (int pip = 0; pip < 20; ++pip) {
            stamina->meters.emplace_back(&scenes.CreateObject("StaminaPip", &hud.transform()));
            blink->meters.emplace_back(&scenes.CreateObject("BlinkPip", &hud.transform()));
        }
    }

    // One frame with these events.
    void Frame(const std::vector<InputEvent>& events = {})
    {
        input.BeginFrame(events);
        headless.Step();
    }
    // Frames until `seconds` have passed, with `held` sent as axis values in every one.
    void RunFor(double seconds, const std::vector<InputEvent>& held = {})
    {
        const double end = headless.time().unscaledTime() + seconds - 1e-9;
        while (headless.time().unscaledTime() < end) {
            Frame(held);
        }
    }
    static InputEvent Axis(std::string_view axis, float value)
    {
        return {.type = InputEventType::Axis, .text = std::string(axis), .value = value};
    }

    static int ShownPips(const std::vector<Handle<GameObject>>& pips)
    {
        int shown = 0;
        for (const Handle<GameObject>& pip : pips) {
            shown += pip->activeSelf() ? 1 : 0;
        }
        return shown;
    }

    Input input;
    HeadlessEngine headless{0.05};
    RoomTemplates* hub = nullptr;
    GameObject* body = nullptr;
    FirstPersonController* controller = nullptr;
    LookAtSomePoint* gaze = nullptr;
    MotionBlur* blur = nullptr;
    ScreenShake* shake = nullptr;
    AnimTest* motion = nullptr;
    Health* health = nullptr;
    Stamina* stamina = nullptr;
    Blink* blink = nullptr;
};

} // namespace facility::test
