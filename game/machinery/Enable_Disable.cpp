/*
 * Hides generated doors far from the player and, when an end area begins, strips the level down to
 * it. Start sets two repeating timers: UpdateList rebuilds `doors`, and Check walks that list and
 * switches each door by distance, so a newly placed door is culled only after a rebuild. EXIT1 and
 * gateA both go through EndArea, which cancels the timers, destroys the level objects that lack
 * the kept tag, turns components back on and removes this component.
 */
#include "game/machinery/Enable_Disable.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animator.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"

namespace facility {

namespace {

constexpr double CheckFirstSeconds = 3.0;
constexpr double CheckPeriod = 6.0;
constexpr double ListPeriod = 30.0;
constexpr double ListAfterUpdate = 2.0;
constexpr float EndAreaFarClip = 150.0F;
constexpr std::string_view PlayerTag = "Player";

template <typename T>
void EnableAll(const SceneManager& scenes)
{
    // Sets only the component's own switch; an inactive object is not activated by it.
    for (T* component : scenes.FindObjectsOfType<T>()) {
        component->SetEnabled(true);
    }
}

} // namespace

const ComponentType& Enable_Disable::StaticType()
{
    static const ComponentType type = ComponentType::Define<Enable_Disable>("Enable_Disable")
                                          .Method("Check", &Enable_Disable::Check)
                                          .Method("UpdateList", &Enable_Disable::UpdateList)
                                          .Method("EXIT1", &Enable_Disable::EXIT1)
                                          .Method("gateA", &Enable_Disable::gateA);
    return type;
}

void Enable_Disable::VisitFields(FieldVisitor& fields) { fields.Field("doors", doors); }

void Enable_Disable::Start()
{
    // On an object without the player tag the component removes itself before a timer starts,
    // since Check measures from its own transform.
    if (!gameObject().CompareTag(PlayerTag)) {
        scenes().Destroy(*this);
        return;
    }
    // Check runs at 3 s, 9 s, 15 s and so on, while the list is first rebuilt at 30 s unless
    // updateObjects asks sooner.
    InvokeRepeating("Check", CheckFirstSeconds, CheckPeriod);
    InvokeRepeating("UpdateList", ListPeriod, ListPeriod);
}

void Enable_Disable::updateObjects() { Invoke("UpdateList", ListAfterUpdate); }

void Enable_Disable::UpdateList()
{
    doors.clear();
    // Hidden doors too: this is what hides them.
    for (DoorScript* door : scenes().FindObjectsOfType<DoorScript>(true)) {
        if (door->DoorGeneration) {
            doors.emplace_back(&door->transform());
        }
    }
}

void Enable_Disable::Check()
{
    const Vector3 at = transform().position();
    for (const Handle<Transform>& listed : doors) {
        // A door destroyed since the last rebuild resolves to null here and stays listed until the
        // next one.
        Transform* door = listed.Get();
        if (door == nullptr) {
            continue;
        }
        GameObject& object = door->gameObject();
        // The limit is inclusive: a door at exactly 50 units stays active, one at 51 is hidden.
        const bool near = glm::distance(door->position(), at) <= Reach;
        if (object.activeSelf() != near) {
            object.SetActive(near);
        }
    }
}

void Enable_Disable::EXIT1() { EndArea("exit1"); }

void Enable_Disable::gateA() { EndArea("gateaentrance"); }

void Enable_Disable::EndArea(std::string_view keptTag)
{
    // Drops the repeating calls and a rebuild still pending from updateObjects.
    CancelInvoke();
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = EndAreaFarClip;
        camera->clearFlags = CameraClearFlags::Skybox;
    }
    for (LevelObject* saved : scenes().FindObjectsOfType<LevelObject>(true)) {
        GameObject& object = saved->gameObject();
        if (!object.CompareTag(keptTag) && !object.CompareTag(PlayerTag)) {
            scenes().Destroy(object);
        }
    }
    EnableAll<MeshRenderer>(scenes());
    EnableAll<SkinnedMeshRenderer>(scenes());
    EnableAll<MeshCollider>(scenes());
    EnableAll<BoxCollider>(scenes());
    EnableAll<DoorScript>(scenes());
    EnableAll<AudioSource>(scenes());
    EnableAll<Animator>(scenes());
    EnableAll<testhand>(scenes());
    EnableAll<SpriteRenderer>(scenes());
    scenes().Destroy(*this);
}

} // namespace facility
