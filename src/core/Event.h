#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/Object.h"

namespace twintilt {

// Multicast event. Handlers are member functions `void (Object* sender, const Args* args)`,
// identified by receiver and method, so the same method of another receiver is another handler.
// - Handlers run in subscription order; subscribing twice runs twice.
// - Unsubscribe removes the most recent matching subscription, or does nothing.
// - A raise calls the handlers subscribed when it began; changes made by handlers take effect
//   for the next raise.
// - Raising allocates nothing while at most kInlineHandlers are subscribed; subscribing allocates
//   nothing while at most kReservedHandlers are (their slots are taken when the event is made).
template <typename Args>
class Event {
public:
    using Invoker = void (*)(void* receiver, Object* sender, const Args* args);

    Event() { handlers.reserve(kReservedHandlers); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, typename Receiver>
    void Subscribe(Receiver* receiver) {
        handlers.push_back({receiver, &Invoke<Method, Receiver>});
    }

    template <auto Method, typename Receiver>
    void Unsubscribe(Receiver* receiver) {
        const Handler wanted{receiver, &Invoke<Method, Receiver>};
        for (std::size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i] == wanted) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <auto Method, typename Receiver>
    [[nodiscard]] int CountSubscriptions(Receiver* receiver) const {
        const Handler wanted{receiver, &Invoke<Method, Receiver>};
        int count = 0;
        for (const Handler& handler : handlers) count += handler == wanted ? 1 : 0;
        return count;
    }

    [[nodiscard]] bool HasHandlers() const { return !handlers.empty(); }
    [[nodiscard]] std::size_t HandlerCount() const { return handlers.size(); }
    void Clear() { handlers.clear(); }

    void Raise(Object* sender, const Args* args) const {
        const std::size_t count = handlers.size();
        if (count == 0) return;
        if (count <= kInlineHandlers) {
            std::array<Handler, kInlineHandlers> snapshot;
            for (std::size_t i = 0; i < count; ++i) snapshot[i] = handlers[i];
            for (std::size_t i = 0; i < count; ++i) snapshot[i].invoker(snapshot[i].receiver, sender, args);
        } else {
            const std::vector<Handler> snapshot = handlers;
            for (const Handler& handler : snapshot) handler.invoker(handler.receiver, sender, args);
        }
    }

    static constexpr std::size_t kInlineHandlers = 16;
    static constexpr std::size_t kReservedHandlers = 4;

private:
    struct Handler {
        void* receiver = nullptr;
        Invoker invoker = nullptr;
        bool operator==(const Handler&) const = default;
    };

    template <auto Method, typename Receiver>
    static void Invoke(void* receiver, Object* sender, const Args* args) {
        (static_cast<Receiver*>(receiver)->*Method)(sender, args);
    }

    std::vector<Handler> handlers;
};

}  // namespace twintilt
