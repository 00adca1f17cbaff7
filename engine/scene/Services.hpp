#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace facility {

// Thrown when a component asks for a service the running engine does not have; the callback guard logs it.
class MissingServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform services the running engine offers to components (physics world, audio, input ...), by type.
// The engine's modules provide them at start-up and withdraw them before they go away; components reach them
// through their scene (`scenes().services().Get<AudioService>()`) and never keep them past a callback.
class Services {
public:
    template <typename T>
    void Provide(T& service)
    {
        entries[&typeid(T)] = &service;
    }

    template <typename T>
    void Withdraw(const T& service)
    {
        const auto found = entries.find(&typeid(T));
        if (found != entries.end() && found->second == &service) {
            entries.erase(found);
        }
    }

    template <typename T>
    [[nodiscard]] T* Find() const
    {
        const auto found = entries.find(&typeid(T));
        return found == entries.end() ? nullptr : static_cast<T*>(found->second);
    }

    template <typename T>
    [[nodiscard]] T& Get() const
    {
        T* service = Find<T>();
        if (service == nullptr) {
            throw MissingServiceError(std::string("no ") + typeid(T).name() + " service in this engine");
        }
        return *service;
    }

private:
    // By the type's type_info: the whole game is one program, so each type has one, and hashing its address costs
    // far less than hashing its name on every look-up.
    std::unordered_map<const std::type_info*, void*> entries;
};

} // namespace facility
