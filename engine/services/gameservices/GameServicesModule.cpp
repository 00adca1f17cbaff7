#include "engine/services/gameservices/GameServicesModule.hpp"

#include "engine/scene/Services.hpp"

namespace facility {

GameServicesModule::GameServicesModule(Services& engineServices, std::shared_ptr<GameServicesBackend> backend)
    : services(engineServices), platform(std::move(backend))
{
    services.Provide<GameServices>(platform);
}

GameServicesModule::~GameServicesModule() { services.Withdraw<GameServices>(platform); }

} // namespace facility
