/*
 * Turns movement input and sprint state into the walk flag, frequency and amplitude of the
 * `AnimTest` beside it, rewriting them each frame. It reads the `Stamina` looked up once at start
 * and the controller held in `fpc`.
 */
#include "game/player/Walk.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

const ComponentType& Walk::StaticType()
{
    // Before the camera motion reads what it sets.
    static const ComponentType type = ComponentType::Define<Walk>("Walk").Order(ExecutionOrder::CameraMotion - 1);
    return type;
}

void Walk::VisitFields(FieldVisitor& fields) { fields.Field("fpc", fpc); }

void Walk::Start() { stamina = scenes().FindObjectOfType<Stamina>(); }

void Walk::Update()
{
    AnimTest* motion = GetComponent<AnimTest>();
    if (motion == nullptr) {
        return;
    }
    const Input* input = scenes().services().Find<Input>();
    motion->walk =
        input != nullptr && (input->GetAxis(Input::horizontal) != 0.0F || input->GetAxis(Input::vertical) != 0.0F);
    const Stamina* meter = stamina.Get();
    const FirstPersonController* controller = fpc.Get();
    // Both must agree: `run` is the player's toggle, `canrun` the permission on the controller. If
    // either object is absent, the walking values apply.
    const bool running = meter != nullptr && meter->run && controller != nullptr && controller->canrun;
    motion->frequency = running ? 0.5F : 0.8F;
    motion->amplitude = running ? 0.0015F : 0.0025F;
}

} // namespace facility
