#pragma once

#include <memory>

#include "engine/scene/FrameHooks.hpp"
#include "engine/services/gameservices/AdsService.hpp"
#include "engine/services/gameservices/GameServices.hpp"
#include "engine/services/gameservices/NullAdsBackend.hpp"

namespace facility {

class Services;

// The platform's achievements, cloud saves and ads for the game: the game-services callbacks run in the
// hand-over phase. Provides GameServices and AdsService through the services; destroy it before the engine.
//
//     GameServicesModule platform(engine.services(), std::make_shared<NullGameServicesBackend>());
//     engine.AddHooks(platform);
class GameServicesModule final : public FrameHooks {
public:
    GameServicesModule(Services& services, std::shared_ptr<GameServicesBackend> backend,
                       std::shared_ptr<AdsBackend> adsBackend = std::make_shared<NullAdsBackend>());
    ~GameServicesModule() override;
    GameServicesModule(const GameServicesModule&) = delete;
    GameServicesModule& operator=(const GameServicesModule&) = delete;

    [[nodiscard]] GameServices& gameServices() { return platform; }
    [[nodiscard]] AdsService& ads() { return adService; }

    void HandOver() override { platform.Drain(); }

private:
    Services& services;
    GameServices platform;
    AdsService adService;
};

} // namespace facility
