#pragma once

namespace facility {

class ComponentRegistry;

// The networking component types data files can name.
void RegisterNetworkComponents(ComponentRegistry& registry);

} // namespace facility
