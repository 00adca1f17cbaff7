/*
 * Adds NetworkObject to the component registry and discards what Add returns.
 */
#include "engine/services/net/NetworkComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/net/NetworkObject.hpp"

namespace facility {

void RegisterNetworkComponents(ComponentRegistry& registry) { (void)registry.Add<NetworkObject>(); }

} // namespace facility
