/*
 * Test doubles that let the loading and game start code run without a real map, body or
 * connection. The generator is a coroutine that drives the loading screen it is given frame by
 * frame, while the other types keep the last value or a running record of what was asked of them.
 * Tests set the public fields to steer the answers and read them back afterwards. Nothing here
 * triggers the stored network callbacks by itself, so a test has to call them to play a client's
 * arrival or departure.
 */
#pragma once

// Stand-ins for the level builders, the player body and the network until those parts exist.
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/FacilityBuilder.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/PauseScreen.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"

namespace facility::test {

// Seeds the shared stream, draws the layout and its codes, then reports one grid row per frame, waits for the
// overlap repair and the forest and says the rooms stand.
struct StandInGenerator final : Behaviour, FacilityBuilder {
    // SetRandomSeed has to come before CreateMap's body runs, because the layout is drawn at its
    // very start; otherwise the seed is still 0.
    FACILITY_STAND_IN(StandInGenerator)
    int randomSeed = 0;

    void SetRandomSeed(int seed) override { randomSeed = seed; }
    Routine CreateMap(VYRLoading& loading) override
    {
        const FacilityLayout layout = LayoutGenerator::Generate(randomSeed, Random::Shared().Source());
        // Without a hub the codes are dropped and the map still reports its progress and finishes.
        if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
            hub->AccessCode = layout.AccessCode;
            hub->MTCode = layout.MTCode;
            hub->SetCodes();
        }
        // The coroutine outlives the call that passed the reference, so the screen is held by a
        // handle across the waits below.
        const Handle<VYRLoading> screen(loading);
        // Seventeen steps of 2.7 add up to 45.9, spread over seventeen frames.
        for (int row = 0; row < 17; ++row) {
            screen->UpdateProgress(2.7F);
            co_await NextFrame();
        }
        co_await WaitSeconds(2.0);
        screen->RoomSpawned();
    }
};

struct StandInPlayer final : Behaviour, PlayerBody {
    FACILITY_STAND_IN(StandInPlayer)
    bool local = true;
    bool movement = true;
    bool characterController = true;
    // Tells which of the two starts ran last, for example "opening in Intro" for an object named
    // Intro; it stays empty until one of them is called.
    std::string started;

    [[nodiscard]] bool isLocalPlayer() const override { return local; }
    void SetMovementEnabled(bool on) override { movement = on; }
    void SetCharacterControllerEnabled(bool on) override { characterController = on; }
    void BeginOpeningSequence(GameObject& intro) override { started = "opening in " + intro.name(); }
    void BeginDirectPlay() override { started = "direct"; }
};

struct StandInLever final : Behaviour, PlayerBodyUser {
    FACILITY_STAND_IN(StandInLever)
    Handle<GameObject> Player;
    Handle<GameObject> vyr173;
    void TakePlayerBody(GameObject* body) override { Player = body; }
    void TakeVyr173(GameObject* entity) override { vyr173 = entity; }
};

struct StandInPauseMenu final : Behaviour, PauseScreen {
    FACILITY_STAND_IN(StandInPauseMenu)
    bool showing = false;
    [[nodiscard]] bool isShowing() const override { return showing; }
    void Resume() override { showing = false; }
};

struct StandInSettings final : Behaviour, GameSettings {
    FACILITY_STAND_IN(StandInSettings)
    int applied = 0;
    void AfterLoadUpdate() override { ++applied; }
};

// Records what the game start asks of the network.
struct StandInNetwork final : GameNetwork {
    bool hosting = false;
    std::string joined;
    // Shown only through connectFailed(). StartClient still answers Ok when this is set, so a test
    // can play an attempt that starts well and fails later.
    bool failed = false;
    std::function<void(ClientId)> connected;
    std::function<void(ClientId)> disconnected;
    std::vector<std::pair<std::string, ClientId>> players;

    Status StartHost() override
    {
        hosting = true;
        return Status::Ok();
    }
    Status StartClient(Component& /*owner*/, const std::string& address, std::uint16_t port) override
    {
        // Joined into one string for a single comparison: "host" and 7777 give "host:7777".
        joined = address + ":" + std::to_string(port);
        return Status::Ok();
    }
    void SetClientCallbacks(Component& /*owner*/, std::function<void(ClientId)> onConnected,
                            std::function<void(ClientId)> onDisconnected) override
    {
        connected = std::move(onConnected);
        disconnected = std::move(onDisconnected);
    }
    [[nodiscard]] bool connectFailed() const override { return failed; }
    [[nodiscard]] std::string hostFailure() const override { return {}; }
    Status SpawnAsPlayerObject(GameObject& body, ClientId owner) override
    {
        // The name is copied instead of keeping a reference, so the record stays readable after
        // the body is destroyed.
        players.emplace_back(body.name(), owner);
        return Status::Ok();
    }
    [[nodiscard]] int playerObjectCount() const override { return static_cast<int>(players.size()); }
};

} // namespace facility::test
