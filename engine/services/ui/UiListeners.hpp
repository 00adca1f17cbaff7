#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Guard.hpp"

namespace facility::ui {

// The listeners of a widget's event (a click, a new value), called in the order they were added. Each runs
// inside the callback guard, so one that throws is logged and the rest still run. A listener may add or remove
// listeners; the change applies from the next invocation.
template <typename... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    explicit Listeners(std::string_view owner, std::string_view event) : ownerName(owner), eventName(event) {}

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    [[nodiscard]] std::size_t ListenerCount() const { return listeners.size(); }
    void Invoke(Args... args) const
    {
        const std::vector<Listener> current = listeners;
        for (const Listener& listener : current) {
            CallGuarded(ownerName, eventName, [&] { listener(args...); });
        }
    }

private:
    std::string_view ownerName;
    std::string_view eventName;
    std::vector<Listener> listeners;
};

} // namespace facility::ui
