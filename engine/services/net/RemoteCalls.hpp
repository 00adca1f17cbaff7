#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/net/NetRegistry.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "engine/services/net/NetValue.hpp"

namespace facility {

class NetworkBehaviour;

// The argument kind of each C++ type a remote call may take; any other type does not compile.
template <typename T>
struct NetArgument;
template <>
struct NetArgument<bool> {
    static constexpr NetValueType type = NetValueType::Bool;
};
template <>
struct NetArgument<std::int32_t> {
    static constexpr NetValueType type = NetValueType::Int;
};
template <>
struct NetArgument<std::uint64_t> {
    static constexpr NetValueType type = NetValueType::UInt64;
};
template <>
struct NetArgument<float> {
    static constexpr NetValueType type = NetValueType::Float;
};
template <>
struct NetArgument<std::string> {
    static constexpr NetValueType type = NetValueType::String;
};
template <>
struct NetArgument<Vector3> {
    static constexpr NetValueType type = NetValueType::Vector;
};
template <>
struct NetArgument<Quaternion> {
    static constexpr NetValueType type = NetValueType::Rotation;
};

// The remote calls one networked behaviour type answers, declared once per type in
// NetworkBehaviour::DeclareRemoteCalls. Each handler takes the sender's client id first, then the call's
// arguments in order:
//
//     void DoorScript::DeclareRemoteCalls(RemoteCalls& calls)
//     {
//         calls.ToServer("CmdOpenDoor", &DoorScript::CmdOpenDoor);            // (ClientId, bool, bool)
//         calls.ToClients("TargetSetOpenState", &DoorScript::TargetSetOpenState); // (ClientId, bool)
//     }
class RemoteCalls {
public:
    using Handler = std::function<void(NetworkBehaviour&, ClientId sender, std::vector<NetValue>& arguments)>;
    struct Call {
        NetCallSignature signature;
        Handler handler;
    };

    // A call any client (or the host itself) makes to the host.
    template <typename T, typename... Args>
    void ToServer(std::string name, void (T::*handler)(ClientId, Args...))
    {
        Add(std::move(name), NetCallDirection::ToServer, handler);
    }
    // A call the host makes to every client or to one, its own included.
    template <typename T, typename... Args>
    void ToClients(std::string name, void (T::*handler)(ClientId, Args...))
    {
        Add(std::move(name), NetCallDirection::ToClients, handler);
    }

    [[nodiscard]] const Call* Find(std::string_view name) const
    {
        const auto found = entries.find(name);
        return found == entries.end() ? nullptr : &found->second;
    }
    [[nodiscard]] const std::map<std::string, Call, std::less<>>& calls() const { return entries; }

private:
    template <typename T, typename... Args>
    void Add(std::string name, NetCallDirection direction, void (T::*handler)(ClientId, Args...))
    {
        static_assert(std::is_base_of_v<NetworkBehaviour, T>, "remote calls belong to networked behaviours");
        Handler invoke = [handler](NetworkBehaviour& behaviour, ClientId sender, std::vector<NetValue>& arguments) {
            Invoke(static_cast<T&>(behaviour), handler, sender, arguments, std::index_sequence_for<Args...>{});
        };
        NetCallSignature signature{name, direction, {NetArgument<std::remove_cvref_t<Args>>::type...}};
        entries.insert_or_assign(std::move(name), Call{std::move(signature), std::move(invoke)});
    }

    // The arguments were checked against the signature before the call is made.
    template <typename T, typename... Args, std::size_t... Index>
    static void Invoke(T& target, void (T::*handler)(ClientId, Args...), ClientId sender,
                       [[maybe_unused]] std::vector<NetValue>& arguments, std::index_sequence<Index...> /*indices*/)
    {
        (target.*handler)(sender, std::get<std::remove_cvref_t<Args>>(std::move(arguments[Index]))...);
    }

    std::map<std::string, Call, std::less<>> entries;
};

} // namespace facility
