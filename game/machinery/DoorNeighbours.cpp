/*
 * Looks up the scene objects the doors depend on but do not hold themselves. Each helper searches
 * afresh on every call and keeps nothing, so a part that appears later is found by the next call.
 * When a part is missing, the lookups return null and the actions leave it out.
 */
#include "game/machinery/DoorNeighbours.hpp"

#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/interfaces/LocalPlayer.hpp"

namespace facility::DoorNeighbours {

GameObject* MapRoot(const SceneManager& scenes)
{
    // Inactive objects are searched too, so the map root is still found when the generator is
    // switched off.
    const MapGenerator* generator = scenes.FindObjectOfType<MapGenerator>(true);
    if (generator == nullptr) {
        return nullptr;
    }
    Transform* parent = generator->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

void PlayerOneShot(const SceneManager& scenes, const Handle<AudioClip>& clip)
{
    const GameObject* player = FindLocalPlayer(scenes);
    AudioSource* source = player != nullptr ? player->GetComponent<AudioSource>() : nullptr;
    if (source != nullptr && clip) {
        source->PlayOneShot(clip);
    }
}

void SetBackdrop(SceneManager& scenes, const Vector4& colour)
{
    // Camera and fog are set independently, so one still takes the colour when the other is
    // absent.
    if (Camera* camera = Camera::main(scenes)) {
        camera->backgroundColor = colour;
    }
    if (RenderModule* render = scenes.services().Find<RenderModule>()) {
        render->scene().Settings().fogColor = colour;
    }
}

void ShowLockedFaces(const GameObject& door)
{
    // A button's face is a model or a plain mesh; either kind gives way to the locked face.
    const auto showLocked = [](Behaviour& mesh) {
        // Just the direct parent's name counts. Under "Button1", "Mesh1" is hidden and "Mesh2" is
        // switched on; a mesh one level deeper is left alone.
        const Transform* parent = mesh.transform().parent();
        if (parent == nullptr || parent->gameObject().name().find("Button") == std::string::npos) {
            return;
        }
        if (mesh.gameObject().name() == "Mesh1") {
            mesh.gameObject().SetActive(false);
        } else {
            mesh.SetEnabled(true);
        }
    };
    for (MeshRenderer* mesh : door.GetComponentsInChildren<MeshRenderer>(true)) {
        showLocked(*mesh);
    }
    for (SkinnedMeshRenderer* model : door.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        showLocked(*model);
    }
}

const GameModSounds* Sounds()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    // Points into the registry's selected mod, so callers fetch it for each use instead of keeping
    // it.
    return content != nullptr ? &content->SelectedMod.sounds : nullptr;
}

} // namespace facility::DoorNeighbours
