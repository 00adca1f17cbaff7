/*
 * Runs a host and a client in one process over a loopback link and checks who may put an entity on
 * the network. Each peer has its own engine and its own template "173", and messages move only
 * while both engines are stepped. The test connects the peers first, then instantiates the
 * template on both and counts what each side ends up with.
 */
#include "game/gameflow/NetworkedNPC.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

struct NpcPeer {
    explicit NpcPeer(const std::shared_ptr<LoopbackNetwork>& link)
        : network(engine.scenes(), std::make_unique<LoopbackTransport>(link))
    {
        engine.engine().AddHooks(network);
        GameObject& entity = engine.scenes().CreateTemplate("173");
        entity.AddComponent<NetworkObject>();
        entity.AddComponent<NetworkedNPC>();
    }
    // The engine is destroyed after the network, as members go in reverse order, so the hooks have
    // to be taken out here before the network is gone.
    ~NpcPeer() { engine.engine().RemoveHooks(network); }
    NpcPeer(const NpcPeer&) = delete;
    NpcPeer& operator=(const NpcPeer&) = delete;

    [[nodiscard]] std::vector<NetworkObject*> Entities() const
    {
        return engine.scenes().FindObjectsOfType<NetworkObject>(true);
    }

    // Declared before the network, whose constructor needs the scenes. It is mutable so that the
    // const Entities() can search them.
    mutable test::HeadlessEngine engine;
    NetworkModule network;
};

TEST(Gameflow_NetworkedNPC, AnEntitySpawnsItselfOnTheNetworkOnTheHostOnly)
{
    const auto link = std::make_shared<LoopbackNetwork>();
    NpcPeer host(link);
    NpcPeer client(link);
    ASSERT_TRUE(host.network.StartHost(7777));
    ASSERT_TRUE(client.network.StartClient("127.0.0.1", 7777));
    for (int i = 0; i < 5; ++i) {
        host.engine.Step();
        client.engine.Step();
    }
    // A client's own entity stays its own; the host's is shared.
    client.engine.scenes().Instantiate(*client.engine.scenes().FindTemplate("173"));
    host.engine.scenes().Instantiate(*host.engine.scenes().FindTemplate("173"));
    for (int i = 0; i < 5; ++i) {
        host.engine.Step();
        client.engine.Step();
    }
    // One, although the host also holds the template: templates are not counted by the search.
    ASSERT_EQ(host.Entities().size(), 1U);
    EXPECT_TRUE(host.Entities().front()->IsSpawned());
    int spawnedOnClient = 0;
    for (const NetworkObject* entity : client.Entities()) {
        spawnedOnClient += entity->IsSpawned() ? 1 : 0;
    }
    EXPECT_EQ(client.Entities().size(), 2U) << "its own and the host's copy";
    EXPECT_EQ(spawnedOnClient, 1) << "only the host's copy is a networked object";
}

} // namespace
} // namespace facility
