/*
 * Makes the game-services and ads objects, which the module itself holds, findable through the
 * services for as long as the module lives.
 */
#include "engine/services/gameservices/GameServicesModule.hpp"

#include "engine/scene/Services.hpp"

namespace facility {

GameServicesModule::GameServicesModule(Services& engineServices, std::shared_ptr<GameServicesBackend> backend,
                                       std::shared_ptr<AdsBackend> adsBackend)
    : services(engineServices), platform(std::move(backend)), adService(std::move(adsBackend))
{
    services.Provide<GameServices>(platform);
    services.Provide<AdsService>(adService);
}

GameServicesModule::~GameServicesModule()
{
    // Withdrawn before the members are destroyed, in the reverse order of the constructor.
    services.Withdraw<AdsService>(adService);
    services.Withdraw<GameServices>(platform);
}

} // namespace facility
