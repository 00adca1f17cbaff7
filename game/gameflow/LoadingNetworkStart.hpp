#pragma once

#include <functional>
#include <string>

#include "engine/scene/Routine.hpp"
#include "engine/services/net/NetTypes.hpp"

namespace facility {

class Component;
class SceneManager;

// The network half of a game start on the loading screen: every game is hosted, a single player's too, and a
// second device joins by address. The host gives each client that joins a body of its own, and while two players
// are in, the pause and death screens no longer stop time.
namespace LoadingNetworkStart {

// Hosts the game on the scene's network and sends its clients' arrivals and departures to `connected` and
// `disconnected`, which run while `owner` exists. Without a network the game is hosted on this device alone.
void Host(Component& owner, std::function<void(ClientId)> connected, std::function<void(ClientId)> disconnected);
// Joins the game hosted at `address` and `port`, then waits, for at most 15 s of unscaled time, for the network to
// say that the join failed. `failed` runs when the join could not start or failed; a client that gets in is closed
// by its own player object.
Routine Join(Component& owner, std::string address, int port, std::function<void()> failed);
// Host: the client that joined gets its own player body (the template "FPSController"), then the state of every
// door.
void GiveBody(SceneManager& scenes, ClientId client);
// Host: a client left; with the host alone again, a pause or death screen that shows stops time again.
void ClientLeft(SceneManager& scenes);

} // namespace LoadingNetworkStart

} // namespace facility
