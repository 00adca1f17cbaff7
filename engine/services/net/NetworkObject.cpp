/*
 * Answers who owns a networked object, which behaviours belong to it and which template it copies,
 * and hands spawning and despawning to the NetworkModule. The module is looked up anew on each
 * call, so a request made without a session logs a warning and returns an error. The id, owner and
 * spawn flags are only read here; NetworkModule, as a friend, has access to them.
 */
#include "engine/services/net/NetworkObject.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "engine/services/net/NetworkModule.hpp"

namespace facility {
namespace {

// The form with the leading space comes first: with the other one first, "Door (Clone)" would
// become "Door " with a trailing space.
constexpr std::string_view kCloneSuffixes[] = {" (Clone)", "(Clone)"};

Status NotInSession(const std::string& objectName, std::string_view what)
{
    Log::Warning("'" + objectName + "' was not " + std::string(what) + ": there is no network session");
    return Status::Error("no network session");
}

} // namespace

const ComponentType& NetworkObject::StaticType()
{
    static const ComponentType type = ComponentType::Define<NetworkObject>("NetworkObject");
    return type;
}

bool NetworkObject::IsOwner() const
{
    const NetworkModule* network = module();
    // IsClient is asked before the ids are compared, so a process that is not a client owns
    // nothing, even while ownerClientId holds its default.
    return network != nullptr && network->IsClient() && ownerClientId == network->LocalClientId();
}

bool NetworkObject::IsLocalPlayer() const { return spawned && isPlayerObject && IsOwner(); }

Status NetworkObject::Spawn()
{
    NetworkModule* network = module();
    return network != nullptr ? network->Spawn(*this, std::nullopt) : NotInSession(name(), "spawned");
}

Status NetworkObject::SpawnAsPlayerObject(ClientId clientId)
{
    NetworkModule* network = module();
    return network != nullptr ? network->Spawn(*this, clientId) : NotInSession(name(), "spawned");
}

Status NetworkObject::Despawn()
{
    NetworkModule* network = module();
    return network != nullptr ? network->Despawn(*this) : NotInSession(name(), "despawned");
}

std::vector<NetworkBehaviour*> NetworkObject::Behaviours() const
{
    std::vector<NetworkBehaviour*> own;
    for (NetworkBehaviour* behaviour : gameObject().GetComponentsInChildren<NetworkBehaviour>(true)) {
        // The search also returns behaviours below a nested NetworkObject; those name the nested
        // one as theirs and are left out.
        if (behaviour->networkObject() == this) {
            own.push_back(behaviour);
        }
    }
    return own;
}

std::string NetworkObject::TemplateName() const
{
    std::string templateName = name();
    for (std::string_view suffix : kCloneSuffixes) {
        // Removes the suffix wherever it stands, not just at the end: "Door (Clone) (Clone)" gives
        // "Door".
        for (auto at = templateName.find(suffix); at != std::string::npos; at = templateName.find(suffix)) {
            templateName.erase(at, suffix.size());
        }
    }
    return templateName;
}

NetworkModule* NetworkObject::module() const { return scenes().services().Find<NetworkModule>(); }

} // namespace facility
