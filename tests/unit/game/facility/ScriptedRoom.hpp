#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/facility/RoomFile.hpp"
#include "game/facility/RoomTemplate.hpp"
#include "game/facility/SaveObject.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility::test {

// A custom room beside the local player (body tagged "Player" with a character controller and Health, the HUD's
// blink meter), with real physics for the trigger boxes. Scripted objects are added as the room builder adds
// them: a named child of the room at its world placement, its SaveObject listed in the room and initialised.
// The body waits far from the room until a test walks it in; frames are 0.05 s.
class ScriptedRoom {
public:
    static constexpr Vector3 Away{100.0F, 0.0F, 100.0F};

    ScriptedRoom()
    {
        headless.engine().AddHooks(physics);
        // The body is moved by the tests only.
        rig.controller->SetEnabled(false);
        rig.body->AddComponent<CharacterController>();
        rig.body->transform().SetPosition(Away);
        roomObject = &scenes().CreateObject("room");
        room = &roomObject->AddComponent<RoomTemplate>();
        rig.Frame();
    }
    ~ScriptedRoom() { headless.engine().RemoveHooks(physics); }
    ScriptedRoom(const ScriptedRoom&) = delete;
    ScriptedRoom& operator=(const ScriptedRoom&) = delete;

    [[nodiscard]] SceneManager& scenes() { return headless.scenes(); }

    SaveObject& Add(const std::string& type, const std::string& id, const std::vector<std::string>& parameters,
                    const Vector3& position = Vector3(0.0F), const Vector3& scale = Vector3(1.0F))
    {
        GameObject& object = scenes().CreateObject(id, &roomObject->transform());
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        auto& script = object.AddComponent<SaveObject>();
        script.rt = room;
        room->objects.emplace_back(&script);
        script.ObjectID = id;
        script.type = type;
        script.settings = parameters;
        script.Init();
        return script;
    }
    // A scripted mesh of kind "OBJ", without its mesh.
    SaveObject& Object(const std::string& id, const Vector3& position, bool body = false)
    {
        return Add("OBJECT", id, {"crate", body ? "true" : "false"}, position);
    }
    // The scripted objects of a room file, in the builder's order; entities the game does not build are left out.
    void Build(const RoomFile& file)
    {
        for (const RoomFile::Mesh& mesh : file.meshes) {
            if (mesh.IsObject()) {
                Add("OBJECT", mesh.id, mesh.parameters, mesh.position);
            }
        }
        for (const RoomFile::Entity& entity : file.entities) {
            if (const std::optional<std::string> name = RoomFile::EntityObjectName(entity)) {
                SaveObject& script = Add(entity.type, entity.id, entity.parameters, entity.position, entity.scale);
                script.gameObject().SetName(*name);
                script.transform().SetEulerAngles(entity.rotation);
            }
        }
    }

    // A sound tool counts its runs: each adds an audio source to its object.
    SaveObject& Counter(const std::string& id) { return Add("SOUNDTOOL", id, {"count", "", "false"}); }
    [[nodiscard]] static std::size_t Runs(const SaveObject& counter)
    {
        return counter.gameObject().GetComponents<AudioSource>().size();
    }

    void WalkTo(const Vector3& position) const { rig.body->transform().SetPosition(position); }
    [[nodiscard]] int Warnings(std::string_view text) { return LinesWith(LogLevel::Warning, text); }
    [[nodiscard]] int LinesWith(LogLevel level, std::string_view text)
    {
        int count = 0;
        for (const LogLine& line : log.sink().Lines()) {
            count += line.level == level && line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    ScopedLogCapture log;
    PlayerRig rig;
    HeadlessEngine& headless = rig.headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    GameObject* roomObject = nullptr;
    RoomTemplate* room = nullptr;
};

} // namespace facility::test
