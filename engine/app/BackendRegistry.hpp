#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// The back-ends that can serve one platform service, by name. The first registered is the default and the
// null back-end is registered last, so start-up never ends without one: the configured back-end is tried
// first, then the default, and any real back-end that fails to start falls back to the null one with a
// warning (a phone without audio still plays).
template <typename Service>
class BackendRegistry {
public:
    using Factory = std::function<Result<std::unique_ptr<Service>>()>;

    explicit BackendRegistry(std::string serviceName) : service(std::move(serviceName)) {}

    void Register(std::string name, Factory factory) { backends.push_back({std::move(name), std::move(factory)}); }

    [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // The chosen back-end's name is written to `chosen` when given.
    std::unique_ptr<Service> Create(std::string_view configured = {}, std::string* chosen = nullptr) const
    {
        if (backends.empty()) {
            Log::Error(service + ": no back-end registered");
            return nullptr;
        }
        const Entry* first = Find(configured);
        if (!configured.empty() && first == nullptr) {
            Log::Warning(service + ": unknown back-end '" + std::string(configured) + "', using the default");
        }
        if (first == nullptr) {
            first = &backends.front();
        }
        for (const Entry* entry : {first, &backends.back()}) {
            auto made = entry->factory();
            if (made.ok() && made.value() != nullptr) {
                Log::Info(service + ": using " + entry->name);
                if (chosen != nullptr) {
                    *chosen = entry->name;
                }
                return std::move(made).value();
            }
            Log::Warning(service + ": " + entry->name + " failed to start (" + made.error() + ")");
        }
        Log::Error(service + ": no back-end could start");
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        Factory factory;
    };

    [[nodiscard]] const Entry* Find(std::string_view name) const
    {
        for (const auto& entry : backends) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    std::string service;
    std::vector<Entry> backends;
};

} // namespace facility
