#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

namespace kestrelon {

// The callbacks that the host gave its declared anchors, which a nudge's button can run. Any thread.
class AnchorActionRegistry {
public:
    static AnchorActionRegistry& shared();

    // Replaces an earlier action of the identifier.
    void register_(const QString& identifier, std::function<void()> action);
    void unregister(const QString& identifier);

    // Whether there is an action. It runs on the main thread: at once when called there, else later.
    bool trigger(const QString& identifier);

private:
    std::mutex mutex_;
    QHash<QString, std::function<void()>> actions_;
};

} // namespace kestrelon
