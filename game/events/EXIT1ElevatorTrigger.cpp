/*
 * Prepares the Gate B area when the player enters the arrival volume. Arrive sets up music, camera
 * and fog, copies the run's warhead and VYR-173 states into the finale, has the player's culling
 * component switch to the gate, and then decides whether the trap figure stays. The copied states
 * must be in place before RollTheTrap reads them. The component then destroys itself, so the
 * arrival happens once.
 */
#include "game/events/EXIT1ElevatorTrigger.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/events/EXIT1.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/Enable_Disable.hpp"

namespace facility {

namespace {

constexpr const char* ArrivalMusic = "GateB1";

void SetFarClip(const SceneManager& scenes, float farClip)
{
    if (Camera* camera = Camera::main(scenes)) {
        camera->farClipPlane = farClip;
    }
}

} // namespace

const ComponentType& EXIT1ElevatorTrigger::StaticType()
{
    static const ComponentType type = ComponentType::Define<EXIT1ElevatorTrigger>("EXIT1ElevatorTrigger");
    return type;
}

void EXIT1ElevatorTrigger::VisitFields(FieldVisitor& fields) { fields.Field("eventObject", eventObject); }

void EXIT1ElevatorTrigger::Update() { SetFarClip(scenes(), FarClip); }

void EXIT1ElevatorTrigger::OnTriggerEnter(Collider& other)
{
    if (other.gameObject().CompareTag("Player")) {
        Arrive(other.gameObject());
    }
}

void EXIT1ElevatorTrigger::Arrive(GameObject& player)
{
    AudioSource* music = GetComponent<AudioSource>();
    if (music != nullptr) {
        if (const LoadFiles* registry = LoadFiles::instance.Get()) {
            music->clip = LoadFiles::GetClip(registry->SelectedMod.sounds.Music, ArrivalMusic);
        }
    }
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = FarClip;
        camera->clearFlags = CameraClearFlags::Skybox;
    }
    EXIT1* finale = eventObject.Get();
    if (finale != nullptr) {
        // Comes before the culling call below, because the warhead room and VYR-173 are read from
        // the level and the facility is torn down after this.
        TakeOverTheRun(*finale);
    }
    if (music != nullptr) {
        music->Play();
    }
    if (Enable_Disable* culling = player.GetComponent<Enable_Disable>()) {
        culling->EXIT1();
    }
    // Set a second time so that the value holds whatever the culling call did to the camera.
    SetFarClip(scenes(), FarClip);
    SceneSettings& look = RenderSettings::Scene(scenes());
    look.fogEndDistance = FogEnd;
    look.fogColor = Color{1.0F, 1.0F, 1.0F, 1.0F};
    if (finale != nullptr) {
        RollTheTrap(*finale);
    }
    // Only this component is destroyed, not its object, so the AudioSource beside it remains to
    // play the arrival music.
    scenes().Destroy(*this);
}

// The warhead room placed in the level, never a registry template; a level without one keeps the finale armed.
void EXIT1ElevatorTrigger::TakeOverTheRun(EXIT1& finale) const
{
    if (const GameObject* root = DoorNeighbours::MapRoot(scenes())) {
        if (const room2nuclear* warheads = root->GetComponentInChildren<room2nuclear>(true)) {
            finale.AWEnabled = warheads->AWEnabled;
        }
    }
    // Without a VYR-173 in the scene the flag keeps its default of false, and the trap is left to
    // the draw.
    if (const VYR173AI* vyr173 = scenes().FindObjectOfType<VYR173AI>(true)) {
        finale.VYR173Contained = vyr173->captured;
    }
}

void EXIT1ElevatorTrigger::RollTheTrap(EXIT1& finale) const
{
    GameObject* figure = finale.vyr173Ending.Get();
    if (figure == nullptr) {
        return;
    }
    // A contained VYR-173 hides the figure without a draw. Otherwise the draw runs from 0 to 9: 0
    // to 6 hide it, while 7, 8 and 9 leave it as it was placed.
    if (finale.VYR173Contained || Random::Range(0, TrapOutcomes) <= HiddenUpTo) {
        figure->SetActive(false);
    }
}

} // namespace facility
