/*
 * Joins two complete headless engines over ENet on the loopback address and follows one lever
 * through a spawn and a remote call. Each Peer hooks a network module into its engine, so stepping
 * the engine also drives the network. The host spawns a lever, a copy appears in the client's
 * scene, and a call made on that copy runs on the host's original. StepUntil steps both engines
 * until the expected effect is seen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/backends/enet/EnetTransport.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/net/RemoteCalls.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// A networked lever: the host tells its peers which way it points, and they ask the host to pull it.
class NetLever final : public NetworkBehaviour {
    FACILITY_COMPONENT(NetLever)

    std::vector<ClientId> pulledBy;
    // Counted rather than flagged, so the test can tell one spawn notice from two.
    int networkSpawns = 0;

protected:
    // The string is the name that CallServer uses later, so the two have to match.
    void DeclareRemoteCalls(RemoteCalls& calls) override { calls.ToServer("Pull", &NetLever::Pull); }
    void OnNetworkSpawn() override { ++networkSpawns; }

private:
    // The caller passes only the notch; the sender's id is put in front on the host's side.
    void Pull(ClientId sender, std::int32_t /*notch*/) { pulledBy.push_back(sender); }
};

const ComponentType& NetLever::StaticType()
{
    static const ComponentType type = ComponentType::Define<NetLever>("NetLever");
    return type;
}

struct Peer {
    Peer() : module(engine.scenes(), std::make_unique<EnetTransport>(EnetTransportSettings{"127.0.0.1"}))
    {
        engine.engine().AddHooks(module);
        // Both peers make the same template under the same name, with the same components, before
        // any connection exists.
        GameObject& lever = engine.scenes().CreateTemplate("Lever");
        lever.AddComponent<NetworkObject>();
        lever.AddComponent<NetLever>();
    }

    [[nodiscard]] NetLever* SpawnedLever() const
    {
        for (NetLever* lever : engine.scenes().FindObjectsOfType<NetLever>(true)) {
            // A lever that exists in the scene without being spawned on the network does not
            // count. Until one is spawned the result is null, which is what the test waits on.
            if (lever->IsSpawned()) {
                return lever;
            }
        }
        return nullptr;
    }

    // Declared before the module, whose constructor needs the engine's scenes, so it is built
    // first and destroyed last. It is mutable so that the const search above can reach the scenes.
    mutable test::HeadlessEngine engine;
    NetworkModule module;
};

// Real packets need real time: both engines step side by side, with a short pause, until the condition holds.
bool StepUntil(Peer& host, Peer& client, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        host.engine.Step();
        client.engine.Step();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(Net_ModuleOverEnet, ASpawnAndACallCrossTheLoopbackInterface)
{
    Peer host;
    Peer client;
    ASSERT_TRUE(host.module.StartHost(0));
    ASSERT_TRUE(client.module.StartClient("127.0.0.1", host.module.LocalPort()));
    // The client is fully in before the lever exists, so the spawn has to reach a peer that is
    // already connected.
    ASSERT_TRUE(StepUntil(host, client, [&] { return client.module.IsClient(); }));

    GameObject& lever = host.engine.scenes().Instantiate(*host.engine.scenes().FindTemplate("Lever"), Vector3{1, 2, 3},
                                                         IdentityRotation());
    // Instantiating makes an object in the host's scene only; Spawn is what puts it on the
    // network.
    ASSERT_TRUE(lever.GetComponent<NetworkObject>()->Spawn());
    ASSERT_TRUE(StepUntil(host, client, [&] { return client.SpawnedLever() != nullptr; }));
    NetLever& copy = *client.SpawnedLever();
    EXPECT_EQ(copy.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy.networkSpawns, 1);

    ASSERT_TRUE(copy.CallServer("Pull", std::int32_t{2}));
    NetLever& original = *lever.GetComponent<NetLever>();
    ASSERT_TRUE(StepUntil(host, client, [&] { return !original.pulledBy.empty(); }));
    // Comparing the whole list proves that the call ran exactly once and under the client's own
    // id.
    EXPECT_EQ(original.pulledBy, (std::vector<ClientId>{client.module.LocalClientId()}));
}

} // namespace
} // namespace facility
