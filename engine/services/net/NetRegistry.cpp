/*
 * Stores call signatures and template names by name and checks a call's arguments against its
 * signature.
 */
#include "engine/services/net/NetRegistry.hpp"

namespace facility {

void NetRegistry::RegisterCall(std::string name, NetCallDirection direction, std::vector<NetValueType> parameters)
{
    // The signature takes a copy of the name, because the name itself is moved into the map key
    // next. Registering a name again replaces its signature.
    NetCallSignature signature{name, direction, std::move(parameters)};
    calls.insert_or_assign(std::move(name), std::move(signature));
}

void NetRegistry::RegisterTemplate(std::string name) { templates.insert(std::move(name)); }

// Gives null for an unknown name. The pointer stays valid while other calls are added, as map
// entries do not move.
const NetCallSignature* NetRegistry::FindCall(std::string_view name) const
{
    const auto found = calls.find(name);
    return found == calls.end() ? nullptr : &found->second;
}

bool NetRegistry::IsTemplateKnown(std::string_view name) const { return templates.contains(name); }

Status CheckArguments(const NetCallSignature& call, std::span<const NetValue> arguments)
{
    // Comes first, as the loop uses one index for both lists. The position in its error counts
    // from 0.
    if (arguments.size() != call.parameters.size()) {
        return Status::Error("call '" + call.name + "' takes " + std::to_string(call.parameters.size()) +
                             " arguments, got " + std::to_string(arguments.size()));
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const NetValueType type = TypeOf(arguments[i]);
        if (type != call.parameters[i]) {
            return Status::Error("call '" + call.name + "' argument " + std::to_string(i) + " is " +
                                 std::string(NetValueTypeName(type)) + ", expected " +
                                 std::string(NetValueTypeName(call.parameters[i])));
        }
    }
    return Status::Ok();
}

} // namespace facility
