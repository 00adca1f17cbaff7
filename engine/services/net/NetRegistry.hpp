#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/net/NetValue.hpp"

namespace facility {

// ToServer: any client asks the host (the host calling it runs it locally). ToClients: the host tells every
// client or one of them, its own client included.
enum class NetCallDirection { ToServer, ToClients };

struct NetCallSignature {
    std::string name;
    NetCallDirection direction = NetCallDirection::ToServer;
    std::vector<NetValueType> parameters;
};

// The calls and spawnable templates both peers agree on. A message naming anything else is dropped.
class NetRegistry {
public:
    void RegisterCall(std::string name, NetCallDirection direction, std::vector<NetValueType> parameters);
    void RegisterTemplate(std::string name);

    [[nodiscard]] const NetCallSignature* FindCall(std::string_view name) const;
    [[nodiscard]] bool IsTemplateKnown(std::string_view name) const;

private:
    std::map<std::string, NetCallSignature, std::less<>> calls;
    std::set<std::string, std::less<>> templates;
};

// Arguments must match the parameters one for one, kind for kind.
Status CheckArguments(const NetCallSignature& call, std::span<const NetValue> arguments);

} // namespace facility
