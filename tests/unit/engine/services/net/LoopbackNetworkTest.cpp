/*
 * Tests the in-memory network that stands in for real sockets, both through its endpoints and
 * through LoopbackTransport. Time moves only when a test calls Advance, so latency, jitter and
 * resending are checked without real waiting. Sent data travels through the shared LoopbackNetwork
 * and comes out as events from TakeEvents, which also empties the queue. The fixture connects one
 * client to one host and discards the events of that connection.
 */
#include "engine/services/net/LoopbackNetwork.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/services/net/LoopbackTransport.hpp"

namespace facility {
namespace {

constexpr std::uint16_t kPort = 7777;

class Net_Loopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host has to listen before the client connects.
        ASSERT_TRUE(host.Listen(kPort));
        ASSERT_TRUE(client.Connect("127.0.0.1", kPort));
        host.TakeEvents();
        client.TakeEvents();
    }

    // The numbers carried by what reached the host on one channel, in arrival order.
    std::vector<int> Take(std::vector<int>& unreliable)
    {
        // Reliable numbers are returned afresh on every call, while unreliable ones are appended
        // to the caller's list and so pile up over many calls.
        std::vector<int> reliable;
        for (const TransportEvent& event : host.TakeEvents()) {
            if (event.kind == TransportEvent::Kind::Received) {
                const int number = event.bytes[0] | (event.bytes[1] << 8);
                (event.channel == NetChannel::Reliable ? reliable : unreliable).push_back(number);
            }
        }
        return reliable;
    }

    static std::vector<std::uint8_t> Bytes(int number)
    {
        // Low byte first, as Take reads it back: 300 becomes 44 and 1, and 44 + 1 * 256 is 300
        // again. Two bytes are enough for numbers up to 65535.
        return {static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8)};
    }

    // Declared before the transports, whose initialisers use it.
    std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
    LoopbackTransport host{network};
    LoopbackTransport client{network};
};

TEST_F(Net_Loopback, ADatagramArrivesAfterTheLatencyAndItsJitter)
{
    struct Case {
        const char* name;
        LinkConditions link;
        double notYet;  // seconds after sending at which nothing has arrived
        double arrived; // seconds after sending at which it has
    };
    // With 0.1 s of latency and up to 0.05 s of jitter, arrival lies between 0.1 and 0.15 s, hence
    // the checks at 0.099 and 0.151. The negative time marks the perfect link, which has no moment
    // at which the datagram is still on its way.
    const Case cases[] = {
        {"a perfect link", {}, -1.0, 0.0},
        {"latency", {0.1, 0.0, 0.0F, 0.0F, 1}, 0.099, 0.101},
        {"latency and jitter", {0.1, 0.05, 0.0F, 0.0F, 1}, 0.099, 0.151},
    };
    for (const Case& c : cases) {
        for (const NetChannel channel : {NetChannel::Reliable, NetChannel::Unreliable}) {
            LoopbackNetwork net;
            net.SetConditions(c.link);
            auto from = net.CreateEndpoint();
            auto to = net.CreateEndpoint();
            ASSERT_TRUE(net.Listen(to, kPort));
            net.Connect(from, kPort);
            net.TakeEvents(to);
            net.Send(from, kHostClientId, channel, {1});
            double elapsed = 0.0;
            if (c.notYet >= 0.0) {
                net.Advance(c.notYet);
                elapsed = c.notYet;
                EXPECT_TRUE(net.TakeEvents(to).empty()) << c.name;
            }
            // Advance takes a step, not a point in time: for plain latency it is 0.101 - 0.099 =
            // 0.002 s. For the perfect link it is zero, and the datagram must be there even so.
            net.Advance(c.arrived - elapsed);
            EXPECT_EQ(net.TakeEvents(to).size(), 1U) << c.name;
        }
    }
}

TEST_F(Net_Loopback, ALossyLinkStillDeliversReliableMessagesInOrder)
{
    // 40 ms each way, up to 30 ms more, a third of the sendings lost and a third of the rest held back.
    network->SetConditions({0.04, 0.03, 0.3F, 0.3F, 7});
    constexpr int count = 200;
    std::vector<int> reliable;
    std::vector<int> unreliable;
    // The 800 steps of 5 ms make 4 seconds. Sending takes the first one, and the other three leave
    // time for lost reliable messages to be sent again.
    for (int step = 0; step < count + 600; ++step) {
        if (step < count) {
            client.Send(kHostClientId, NetChannel::Reliable, Bytes(step));
            client.Send(kHostClientId, NetChannel::Unreliable, Bytes(step));
        }
        network->Advance(0.005);
        const std::vector<int> arrived = Take(unreliable);
        reliable.insert(reliable.end(), arrived.begin(), arrived.end());
    }

    std::vector<int> everyOne(count);
    std::iota(everyOne.begin(), everyOne.end(), 0);
    EXPECT_EQ(reliable, everyOne);
    // More than 100 and fewer than 180 of the 200 must arrive. The bounds are wide because only
    // the general effect of the loss matters here.
    EXPECT_GT(unreliable.size(), count / 2U);
    EXPECT_LT(unreliable.size(), count * 0.9) << "some unreliable datagrams are lost";
    EXPECT_FALSE(std::is_sorted(unreliable.begin(), unreliable.end())) << "and some overtaken";
}

TEST_F(Net_Loopback, WhatIsInFlightArrivesBeforeAnOrderlyDisconnectAndNeverAfterAClose)
{
    network->SetConditions({0.5, 0.0, 0.0F, 0.0F, 1});
    client.Send(kHostClientId, NetChannel::Reliable, Bytes(1));
    client.Disconnect(kHostClientId);
    // The link takes half a second and the clock has not moved, yet the message is already here:
    // an orderly disconnect hands over what is in flight first.
    const std::vector<TransportEvent> events = host.TakeEvents();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].kind, TransportEvent::Kind::Received);
    EXPECT_EQ(events[1].kind, TransportEvent::Kind::Disconnected);

    LoopbackTransport other{network};
    ASSERT_TRUE(other.Connect("127.0.0.1", kPort));
    host.TakeEvents();
    other.Send(kHostClientId, NetChannel::Reliable, Bytes(2));
    other.Close();
    // Twice the latency has passed, so the message would have arrived by now had Close not
    // discarded it.
    network->Advance(1.0);
    const std::vector<TransportEvent> afterClose = host.TakeEvents();
    ASSERT_EQ(afterClose.size(), 1U);
    EXPECT_EQ(afterClose[0].kind, TransportEvent::Kind::Disconnected);
}

} // namespace
} // namespace facility
