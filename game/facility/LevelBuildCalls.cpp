/*
 * Hands placed rooms over to optional parts of the scene. Each function looks its component up at
 * call time and skips the step when there is none, so the same level build runs with or without
 * networking, tunnels or a forest.
 */
#include "game/facility/LevelBuildCalls.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/MTGenerator.hpp"
#include "game/interfaces/NetworkedRoomIdentity.hpp"

namespace facility::LevelBuildCalls {

void ShareRoomName(GameObject& placeholder, const std::string& name)
{
    if (NetworkedRoomIdentity* shared = placeholder.GetComponent<NetworkedRoomIdentity>()) {
        shared->SetRoomName(name);
    }
    // A build without a network session (a tool, a test) keeps its placeholders to itself.
    auto* networked = placeholder.GetComponent<NetworkObject>();
    // Spawning needs both a network object on the placeholder and a network module among the
    // scene's services. The name is set first, so it is already there when the spawn happens.
    if (networked == nullptr || placeholder.scenes().services().Find<NetworkModule>() == nullptr) {
        return;
    }
    // A failed spawn is logged and not returned, so the caller carries on with the build.
    if (Status spawned = networked->Spawn(); !spawned) {
        Log::Error("room placeholder " + name + ": " + spawned.message());
    }
}

void ShareRoom(GameObject& placeholder, GameObject& room)
{
    if (NetworkedRoomIdentity* shared = placeholder.GetComponent<NetworkedRoomIdentity>()) {
        shared->SetRoom(room.transform());
    }
}

void BuildTunnels(GameObject& room)
{
    if (MTGenerator* tunnels = room.GetComponentInChildren<MTGenerator>()) {
        tunnels->CreateMT();
    }
}

void BuildForest(SceneManager& scenes, int seed)
{
    if (ForestGenerator* forest = scenes.FindObjectOfType<ForestGenerator>()) {
        forest->Generate(seed);
    }
}

} // namespace facility::LevelBuildCalls
