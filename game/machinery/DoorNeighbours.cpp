#include "game/machinery/DoorNeighbours.hpp"

#include <variant>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/player/Health.hpp"

namespace facility::DoorNeighbours {

namespace {

// Finds one declared field by name.
class NamedField final : public FieldVisitor {
public:
    explicit NamedField(std::string_view wanted) : name(wanted) {}

    template <typename T>
    [[nodiscard]] T* As() const
    {
        T* const* typed = found ? std::get_if<T*>(&*found) : nullptr;
        return typed != nullptr ? *typed : nullptr;
    }

protected:
    void Visit(std::string_view fieldName, const FieldRef& field) override
    {
        if (!found && fieldName == name) {
            found = field;
        }
    }

private:
    std::string_view name;
    std::optional<FieldRef> found;
};

template <typename T>
T* Field(Component& component, std::string_view name)
{
    NamedField visitor(name);
    component.VisitFields(visitor);
    return visitor.As<T>();
}

} // namespace

GameObject* MapRoot(const SceneManager& scenes)
{
    const Component* generator = InScene(scenes, "MapGenerator");
    if (generator == nullptr) {
        return nullptr;
    }
    Transform* parent = generator->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

GameObject* LocalPlayer(const SceneManager& scenes)
{
    if (const Health* vitals = Health::instance.Get()) {
        return &vitals->gameObject();
    }
    const std::vector<GameObject*> players = scenes.FindGameObjectsWithTag("Player");
    for (GameObject* player : players) {
        const PlayerBody* body = player->GetComponent<PlayerBody>();
        if (body != nullptr && body->isLocalPlayer()) {
            return player;
        }
    }
    return players.empty() ? nullptr : players.front();
}

void PlayerOneShot(const SceneManager& scenes, const Handle<AudioClip>& clip)
{
    const GameObject* player = LocalPlayer(scenes);
    AudioSource* source = player != nullptr ? player->GetComponent<AudioSource>() : nullptr;
    if (source != nullptr && clip) {
        source->PlayOneShot(clip);
    }
}

void SetBackdrop(SceneManager& scenes, const Vector4& colour)
{
    if (Camera* camera = Camera::main(scenes)) {
        camera->backgroundColor = colour;
    }
    if (RenderModule* render = scenes.services().Find<RenderModule>()) {
        render->scene().Settings().fogColor = colour;
    }
}

void ShowLockedFaces(const GameObject& door)
{
    for (MeshRenderer* mesh : door.GetComponentsInChildren<MeshRenderer>(true)) {
        const Transform* parent = mesh->transform().parent();
        if (parent == nullptr || parent->gameObject().name().find("Button") == std::string::npos) {
            continue;
        }
        if (mesh->gameObject().name() == "Mesh1") {
            mesh->gameObject().SetActive(false);
        } else {
            mesh->SetEnabled(true);
        }
    }
}

const GameModSounds* Sounds()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    return content != nullptr ? &content->SelectedMod.sounds : nullptr;
}

Component* OnObject(const GameObject& object, std::string_view typeName)
{
    for (const auto& component : object.components()) {
        if (component->TypeName() == typeName) {
            return component.get();
        }
    }
    return nullptr;
}

Component* InScene(const SceneManager& scenes, std::string_view typeName)
{
    for (Component* component : scenes.FindObjectsOfType<Component>(true)) {
        if (component->TypeName() == typeName) {
            return component;
        }
    }
    return nullptr;
}

bool ReadText(Component& component, std::string_view field, std::string& value)
{
    const std::string* text = Field<std::string>(component, field);
    if (text != nullptr) {
        value = *text;
    }
    return text != nullptr;
}

bool ReadFlag(Component& component, std::string_view field, bool& value)
{
    const bool* flag = Field<bool>(component, field);
    if (flag != nullptr) {
        value = *flag;
    }
    return flag != nullptr;
}

bool WriteFlag(Component& component, std::string_view field, bool value)
{
    bool* flag = Field<bool>(component, field);
    if (flag != nullptr) {
        *flag = value;
    }
    return flag != nullptr;
}

} // namespace facility::DoorNeighbours
