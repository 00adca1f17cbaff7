#pragma once

#include <memory>

#include "engine/scene/FrameHooks.hpp"
#include "engine/services/gameservices/GameServices.hpp"

namespace facility {

class Services;

// The platform's achievements and cloud saves for the game: their callbacks run in the hand-over phase.
// Provides GameServices through the services; destroy it before the engine.
//
//     GameServicesModule platform(engine.services(), std::make_shared<NullGameServicesBackend>());
//     engine.AddHooks(platform);
class GameServicesModule final : public FrameHooks {
public:
    GameServicesModule(Services& services, std::shared_ptr<GameServicesBackend> backend);
    ~GameServicesModule() override;
    GameServicesModule(const GameServicesModule&) = delete;
    GameServicesModule& operator=(const GameServicesModule&) = delete;

    [[nodiscard]] GameServices& gameServices() { return platform; }

    void HandOver() override { platform.Drain(); }

private:
    Services& services;
    GameServices platform;
};

} // namespace facility
