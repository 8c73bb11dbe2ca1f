// A multicast event. Subscribe returns a token for Unsubscribe; raising works on a copy of the
// subscriber list, so a handler may unsubscribe itself (or others) while the event is raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++_lastToken;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }
    /// Removes a subscription; an unknown or spent token does nothing.
    void Unsubscribe(EventToken token) {
        std::erase_if(_handlers, [token](const Entry& e) { return e.token == token; });
    }
    void Raise(Args... args) const {
        auto copy = _handlers;
        for (auto& entry : copy) entry.handler(args...);
    }
    bool HasSubscribers() const { return !_handlers.empty(); }
    std::size_t SubscriberCount() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    EventToken _lastToken = 0;
};
