#pragma once

#include <functional>
#include <vector>

namespace facility {

// Listeners called in the order they were added. A listener may add or remove listeners; the change applies
// from the next invocation.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    [[nodiscard]] std::size_t ListenerCount() const { return listeners.size(); }
    void Invoke(Args... args) const
    {
        const std::vector<Listener> current = listeners;
        for (const Listener& listener : current) {
            listener(args...);
        }
    }

private:
    std::vector<Listener> listeners;
};

} // namespace facility
