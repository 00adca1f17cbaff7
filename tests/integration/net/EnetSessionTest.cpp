/*
 * Plays whole network sessions against each other through real ENet sockets on the loopback
 * address, all inside one process. A Peer owns a session and a growing list of what that session
 * reported; PumpUntil polls the peers by turns, fills those lists and stops once a condition on
 * them holds. The tests poll by hand, so each one acts, pumps the peers concerned and only then
 * checks the lists. Hosts start on port 0 and clients ask the host for its real port, so no fixed
 * port has to be free.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/backends/enet/EnetTransport.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/net/NetSession.hpp"

namespace facility {
namespace {

// The limit for one wait, not for a whole test. A wait ends as soon as its condition holds, so the
// full five seconds are spent only when something fails.
constexpr auto kPatience = std::chrono::seconds(5);

std::unique_ptr<EnetTransport> LoopbackEnet()
{
    return std::make_unique<EnetTransport>(EnetTransportSettings{"127.0.0.1"});
}

struct Peer {
    explicit Peer(NetSessionSettings settings = {}) : Peer(LoopbackEnet(), settings) {}
    // Taking the transport from outside lets a test keep a reference to it and read its counters
    // while the session owns it.
    Peer(std::unique_ptr<EnetTransport> transport, NetSessionSettings settings = {})
        : session(std::move(transport), settings)
    {
        // Host and client are both built here, so they agree on the template names and on the
        // argument types of each call. The tests' arguments have to match these lists: an Int and
        // two Bools, as in 3, true, false.
        session.Registry().RegisterTemplate("Player");
        session.Registry().RegisterTemplate("Room");
        session.Registry().RegisterCall("ServerRec", NetCallDirection::ToServer,
                                        {NetValueType::Int, NetValueType::Bool, NetValueType::Bool});
        session.Registry().RegisterCall("ClientRec", NetCallDirection::ToClients,
                                        {NetValueType::Int, NetValueType::Bool, NetValueType::Bool});
    }

    // Copies the matching events in the order they arrived. It looks through everything since the
    // peer was made, so index 0 is the first such event of the test and a count includes those of
    // earlier steps.
    template <typename T>
    [[nodiscard]] std::vector<T> EventsOf() const
    {
        std::vector<T> found;
        for (const NetEvent& event : events) {
            if (const auto* typed = std::get_if<T>(&event)) {
                found.push_back(*typed);
            }
        }
        return found;
    }

    NetSession session;
    std::vector<NetEvent> events;
};

// Polls every peer until the condition holds or the patience runs out; real packets need real time.
bool PumpUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done)
{
    // The steady clock does not jump when the system time is changed, so the wait is neither cut
    // short nor stretched.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = std::chrono::steady_clock::now();
        // The session is given the real time since the last round, so a limit of 0.3 seconds
        // inside it runs out after about 0.3 real seconds. The first round passes almost zero.
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        for (Peer* peer : peers) {
            for (NetEvent& event : peer->session.Poll(elapsed)) {
                peer->events.push_back(std::move(event));
            }
        }
        // Tested after every peer has had its turn, so even a condition that already held costs
        // one round of polling.
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The room is spawned before the client joins and the player after, so both ways for an object to
// reach a client are covered. Each wait guards the step that follows it.
TEST(Net_Enet, TwoGamesExchangeSpawnsAndCallsOnLoopback)
{
    Peer host;
    Peer client;
    ASSERT_TRUE(host.session.StartHost(0));
    const NetObjectId room = *host.session.Spawn("Room", {{20.5F, 0, 41}, Euler(0, 180, 0)}, {7});
    ASSERT_TRUE(client.session.StartClient("127.0.0.1", host.session.LocalPort()));
    // The host must know client 1 before an object can be spawned for it.
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !host.EventsOf<ClientConnectedEvent>().empty(); }));
    const NetObjectId player = *host.session.SpawnAsPlayerObject(1, "Player", {});
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return client.EventsOf<ObjectSpawnedEvent>().size() == 2; }));
    // The room was there first, so its spawn event comes first; the 7 is the spawn state it was
    // given on the host.
    EXPECT_EQ(client.EventsOf<ObjectSpawnedEvent>()[0].object.spawnState, (std::vector<std::uint8_t>{7}));
    EXPECT_EQ(client.session.PlayerObjectOf(1), player);

    ASSERT_TRUE(client.session.CallServer(room, "ServerRec", {std::int32_t{3}, true, false}));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !host.EventsOf<CallReceivedEvent>().empty(); }));
    EXPECT_EQ(host.EventsOf<CallReceivedEvent>()[0].senderId, 1U);
    ASSERT_TRUE(host.session.CallEveryone(room, "ClientRec", {std::int32_t{3}, true, false}));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.EventsOf<CallReceivedEvent>().empty(); }));
    // The first of the two is the client's ServerRec from above, the second the host's own
    // ClientRec.
    EXPECT_EQ(host.EventsOf<CallReceivedEvent>().size(), 2U) << "the host's own client hears its call too";

    ASSERT_TRUE(client.session.SendPose(player, {{1, 2, 3}, {}}));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !host.EventsOf<PoseReceivedEvent>().empty(); }));
    EXPECT_EQ(host.EventsOf<PoseReceivedEvent>()[0].pose.position, Vector3(1, 2, 3));

    // The game is already full with the host and one client, so the second client must be turned
    // away and the host must not report another connection.
    Peer second;
    ASSERT_TRUE(second.session.StartClient("127.0.0.1", host.session.LocalPort()));
    ASSERT_TRUE(PumpUntil({&host, &client, &second}, [&] { return !second.EventsOf<ConnectFailedEvent>().empty(); }));
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);

    client.session.Shutdown();
    // Only the host is polled from here on, so it has to learn of the departure without the client
    // being polled again. The client's player object goes with it, while the host's room stays.
    ASSERT_TRUE(PumpUntil({&host}, [&] { return !host.EventsOf<ClientDisconnectedEvent>().empty(); }));
    EXPECT_EQ(host.session.FindObject(player), nullptr);
    EXPECT_NE(host.session.FindObject(room), nullptr);
}

// One datagram of zeros from a socket that never connected, as anyone who can reach the port could send.
void SendRawDatagram(std::uint16_t port, std::size_t size)
{
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    // A failed ASSERT returns from this function only, which is why it has to return void; the
    // calling test goes on and fails at its next wait.
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ASSERT_EQ(inet_pton(AF_INET, "127.0.0.1", &to.sin_addr), 1);
    const std::vector<char> zeros(size, 0);
    // A UDP datagram is sent whole or not at all, so the returned count must equal the size. Even
    // 65000 bytes fit in a single datagram over IPv4.
    EXPECT_EQ(sendto(raw, zeros.data(), zeros.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(size));
    close(raw);
}

TEST(Net_Enet, DatagramsTooLongToReadAreDroppedAndBothPeersServeOn)
{
    auto hostTransport = LoopbackEnet();
    auto clientTransport = LoopbackEnet();
    // The references are taken before the transports are moved into the peers. Moving a unique_ptr
    // leaves the object where it is, so they stay good as long as the peers live.
    const EnetTransport& hostSide = *hostTransport;
    const EnetTransport& clientSide = *clientTransport;
    Peer host(std::move(hostTransport));
    Peer client(std::move(clientTransport));
    ScopedLogCapture log;
    ASSERT_TRUE(host.session.StartHost(0));
    const NetObjectId room = *host.session.Spawn("Room", {});
    // Sizes on both sides of the limit: 4096 still fits and is not counted as dropped, 4097 is one
    // byte too long, and 65000 is far beyond it.
    for (const std::size_t size : {4096U, 4097U, 65000U}) {
        SendRawDatagram(host.session.LocalPort(), size);
    }
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostSide.DroppedDatagrams() == 2; }))
        << "the two longer than the receive buffer";

    ASSERT_TRUE(client.session.StartClient("127.0.0.1", host.session.LocalPort()));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.EventsOf<ObjectSpawnedEvent>().empty(); }));
    ASSERT_TRUE(client.session.CallServer(room, "ServerRec", {std::int32_t{5}, true, false}));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !host.EventsOf<CallReceivedEvent>().empty(); }));

    // The same trial for the client's socket, now with a connection open, which must still carry
    // the host's next call.
    SendRawDatagram(client.session.LocalPort(), 65000);
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return clientSide.DroppedDatagrams() == 1; }));
    ASSERT_TRUE(host.session.CallEveryone(room, "ClientRec", {std::int32_t{6}, false, true}));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.EventsOf<CallReceivedEvent>().empty(); }));

    // Checked again after more traffic, so a late third drop, such as the 4096 byte datagram,
    // would show here.
    EXPECT_EQ(hostSide.DroppedDatagrams(), 2U);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Dropped a datagram the network transport could not read"));
    EXPECT_FALSE(log.sink().Contains("The network transport failed"));
    EXPECT_TRUE(host.EventsOf<HostFailedEvent>().empty());
}

// Bare transports connect but have no session behind them to introduce itself. They hold
// connections without being clients, and a real player must still get in.
TEST(Net_Enet, SilentPeersGiveTheirPlacesToAPlayerWhoSaysHello)
{
    Peer host;
    ASSERT_TRUE(host.session.StartHost(0));
    std::vector<std::unique_ptr<EnetTransport>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(LoopbackEnet());
        ASSERT_TRUE(silent.back()->Connect("127.0.0.1", host.session.LocalPort()));
        // PumpUntil polls only Peers, so the condition itself takes the events of the bare
        // transport. Waiting for each connection before opening the next makes sure all three were
        // really made.
        ASSERT_TRUE(PumpUntil({&host}, [&] {
            for (const TransportEvent& event : silent.back()->TakeEvents()) {
                if (event.kind == TransportEvent::Kind::Connected) {
                    return true;
                }
            }
            return false;
        }));
    }
    Peer player;
    ASSERT_TRUE(player.session.StartClient("127.0.0.1", host.session.LocalPort()));
    ASSERT_TRUE(PumpUntil({&host, &player}, [&] { return !player.EventsOf<ConnectedToHostEvent>().empty(); }));
    // Exactly one event: the three silent connections were never reported as clients.
    ASSERT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>()[0].clientId, player.session.LocalClientId());
}

TEST(Net_Enet, MalformedPacketFromTheClientIsDropped)
{
    Peer host;
    ASSERT_TRUE(host.session.StartHost(0));
    EnetTransport rogue{EnetTransportSettings{"127.0.0.1"}};
    ASSERT_TRUE(rogue.Connect("127.0.0.1", host.session.LocalPort()));
    ScopedLogCapture log;
    bool sent = false;
    ASSERT_TRUE(PumpUntil({&host}, [&] {
        for (const TransportEvent& event : rogue.TakeEvents()) {
            if (event.kind == TransportEvent::Kind::Connected) {
                // Both packets go out on the reliable channel, so the handshake is handled first
                // and the host already knows the sender as client 1 when the broken call arrives.
                rogue.Send(kHostClientId, NetChannel::Reliable, {0x01, 0x01, 0x00, 0x00, 0x00});
                rogue.Send(kHostClientId, NetChannel::Reliable, {0x06, 0xFF});
                sent = true;
            }
        }
        const auto lines = log.sink().Lines();
        return sent && std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
                   return line.text.starts_with("Dropped a network message from client 1: unexpected end of data");
               });
    })) << "a handshake, then a truncated call";
    // The handshake counted, but the cut-off call produced no event.
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
    EXPECT_TRUE(host.EventsOf<CallReceivedEvent>().empty());
}

TEST(Net_Enet, ConnectingToASilentPortTimesOut)
{
    // Far below kPatience, so the failure comes from the session's own limit before the pump gives
    // up.
    Peer lonely{NetSessionSettings{0.3}};
    // Starting succeeds because it only begins the attempt; that nobody answers is reported later,
    // as an event.
    ASSERT_TRUE(lonely.session.StartClient("127.0.0.1", 9));
    ASSERT_TRUE(PumpUntil({&lonely}, [&] { return !lonely.EventsOf<ConnectFailedEvent>().empty(); }));
    EXPECT_FALSE(lonely.session.IsConnecting());
    // Text that is no address is refused at once, with no polling needed.
    EXPECT_FALSE(Peer{}.session.StartClient("not an address", 7777));
    ScopedLogCapture log;
    EXPECT_FALSE(Peer{}.session.StartClient("1.2.3.4\n[info] forged", 7777));
    // The line break in the address must appear in the log as a backslash and an n, so that one
    // message stays on one line and its second half cannot pass for an entry of its own.
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error,
                                    "Could not connect to 1.2.3.4\\n[info] forged:7777: '1.2.3.4\\n[info] "
                                    "forged' is not an IPv4 address"));
}

} // namespace
} // namespace facility
