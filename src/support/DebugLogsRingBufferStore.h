#pragma once

#include "platform/MainQueue.h"

#include <QList>
#include <QUuid>

#include <mutex>

namespace kestrelon {

// The latest entries of one log, kept only while capturing is on. Any thread; `publish` runs on the main thread.
// A store must outlive the work that it posts there.
template <typename Entry>
class DebugLogsRingBufferStore {
public:
    static constexpr qsizetype maxEntries = 500;

    explicit DebugLogsRingBufferStore(std::function<void(QList<Entry>)> publish) : publish_(std::move(publish)) {}

    // `makeEntry` runs under the store's lock, and not at all while capturing is off.
    void append(const std::function<Entry()>& makeEntry) {
        std::unique_lock lock(lock_);
        if (!isCapturing_)
            return;
        backing_.append(makeEntry());
        if (backing_.size() > maxEntries)
            backing_.removeFirst();
        publishOnMain(lock);
    }

    void append(const QString& message) {
        append([&] { return Entry{QUuid::createUuid(), Clock::currentDate(), message}; });
    }

    template <typename Level>
    void append(Level level, const QString& message) {
        append([&] { return Entry{QUuid::createUuid(), Clock::currentDate(), level, message}; });
    }

    void setCapturing(bool isCapturing) {
        std::unique_lock lock(lock_);
        if (std::exchange(isCapturing_, isCapturing) && isCapturing)
            return;
        backing_.clear();
        publishOnMain(lock);
    }

private:
    // The snapshot is taken on the main thread, so one that was delayed can never replace a newer one, and a burst
    // from another thread is published once.
    void publishOnMain(std::unique_lock<std::mutex>& lock) {
        const bool wasPending = std::exchange(isPublishPending_, true);
        lock.unlock();
        if (MainQueue::isCurrent())
            publishPending();
        else if (!wasPending)
            MainQueue::post([this] { publishPending(); });
    }

    void publishPending() {
        std::unique_lock lock(lock_);
        if (!std::exchange(isPublishPending_, false))
            return;
        QList<Entry> snapshot = backing_;
        lock.unlock();
        publish_(std::move(snapshot));
    }

    std::mutex lock_;
    bool isCapturing_ = false;
    bool isPublishPending_ = false;
    QList<Entry> backing_;
    std::function<void(QList<Entry>)> publish_;
};

} // namespace kestrelon
