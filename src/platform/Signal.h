#pragma once

#include "platform/Subscription.h"

#include <memory>
#include <vector>

namespace kestrelon {

// A list of observers on one thread. An observer may connect, disconnect, or destroy the signal's owner while it is
// being notified, and a subscription may outlive its signal.
template <typename... Args>
class Signal {
public:
    using Observer = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ~Signal() {
        if (connections_)
            for (const auto& connection : *connections_)
                connection->isLive = false;
    }

    Subscription connect(Observer observer) const {
        if (!connections_)
            connections_ = std::make_shared<Connections>();
        auto connection = std::make_shared<Connection>(Connection{std::move(observer)});
        connections_->push_back(connection);
        return Subscription([list = std::weak_ptr(connections_), connection] {
            connection->isLive = false;
            if (const auto connections = list.lock())
                std::erase(*connections, connection);
        });
    }

    void notify(Args... args) const {
        if (!hasObservers())
            return;
        for (const auto& connection : Connections(*connections_))
            if (connection->isLive)
                connection->observer(args...);
    }

    bool hasObservers() const { return connections_ && !connections_->empty(); }

private:
    struct Connection {
        Observer observer;
        bool isLive = true;
    };
    using Connections = std::vector<std::shared_ptr<Connection>>;

    mutable std::shared_ptr<Connections> connections_;
};

} // namespace kestrelon
