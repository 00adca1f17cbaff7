// The calls of the shared rooms and doors come from the other machine. A host with one room of a door, a plain
// door and a sealed one takes each input as a message from its one client: it must decode, check and answer or
// drop it without crashing, whatever the bytes.
#include <memory>
#include <vector>

#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetMessage.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/NetworkedRoomObject.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {
namespace {

constexpr std::uint16_t kPort = 7777;

std::unique_ptr<Clock> MakeClock(ManualClock*& view)
{
    auto clock = std::make_unique<ManualClock>();
    view = clock.get();
    return clock;
}

struct Host {
    Host() : engine(MakeClock(clock)), module(engine.scenes(), std::make_unique<LoopbackTransport>(link)), peer(link)
    {
        engine.AddHooks(module);
        SceneManager& scenes = engine.scenes();
        GameObject& placeholder = scenes.CreateTemplate("RoomPlaceholder");
        placeholder.AddComponent<NetworkObject>();
        placeholder.AddComponent<NetworkedRoomObject>();
        GameObject& door = scenes.CreateTemplate("Door");
        door.AddComponent<NetworkObject>();
        door.AddComponent<DoorScript>();
        GameObject& room = scenes.CreateTemplate("room");
        room.AddComponent<Rooms>();
        scenes.CreateObject("RoomDoor", &room.transform()).AddComponent<DoorScript>();
        (void)module.StartHost(kPort);

        GameObject& shared = scenes.Instantiate(placeholder);
        (void)shared.GetComponent<NetworkObject>()->Spawn(); // object 1
        GameObject& placed = scenes.Instantiate(room, shared.transform());
        shared.GetComponent<NetworkedRoomObject>()->SetRoom(placed.transform());
        (void)scenes.Instantiate(door).GetComponent<NetworkObject>()->Spawn(); // object 2
        GameObject& sealed = scenes.Instantiate(door);
        sealed.GetComponent<DoorScript>()->keyCode = "0";
        (void)sealed.GetComponent<NetworkObject>()->Spawn(); // object 3

        (void)peer.Connect("127.0.0.1", kPort);
        Frame();
        peer.Send(kHostClientId, NetChannel::Reliable, EncodeNetMessage(HelloMessage{}));
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        (void)peer.TakeEvents();
    }

    void Frame()
    {
        clock->Advance(0.02);
        engine.RunFrame();
    }

    ManualClock* clock = nullptr;
    Engine engine;
    std::shared_ptr<LoopbackNetwork> link = std::make_shared<LoopbackNetwork>();
    NetworkModule module;
    LoopbackTransport peer;
};

} // namespace
} // namespace facility

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One host for the whole run, as a real host takes message after message.
    static auto* host = new facility::Host();
    host->peer.Send(facility::kHostClientId, facility::NetChannel::Reliable,
                    std::vector<std::uint8_t>(data, data + size));
    host->Frame();
    (void)host->peer.TakeEvents();
    return 0;
}
