#pragma once

#include "platform/DefaultsFile.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace kestrelon {

// Whether `a` comes before `b` in the order of their code points, which is that of UTF-16 units but for the units from
// U+E000 on, which come before any pair of surrogates.
bool precedesByCodePoint(QStringView a, QStringView b);

// Keys in the order of their code points, kept from one change to the next: the key at a place costs no more than a
// lookup, and all are sorted again only once they may all have changed.
class KeysByCodePoint {
public:
    // All may have changed.
    void forget() { isOrdered_ = false; }
    // One key is new, or gone.
    void added(const QString& key);
    void removed(const QString& key);
    // `all` gives every key, when they have to be sorted again.
    std::optional<QString> at(qsizetype index, const std::function<QStringList()>& all);

private:
    QStringList ordered_;
    bool isOrdered_ = false;
};

// Keys and values that survive a restart, in one file per application that all its processes share. Changes are
// gathered and written a moment later, all at once, on top of whatever another process has written meanwhile; a
// process that dies before that loses only those last changes, and one that dies while writing leaves the earlier file.
// Any thread.
class UserDefaults {
public:
    // How long changes are gathered before they are written.
    static constexpr auto writeDelay = std::chrono::milliseconds(250);
    // While another process keeps the file locked, a write is tried again after the write delay, then after twice as
    // long each time, up to this.
    static constexpr auto longestRetryDelay = 8 * writeDelay;

    // The SDK's suite, "com.kestrelon.engagement". What it still holds is written when the application quits.
    static UserDefaults& shared();

    // Removes what a writer that was killed has left.
    explicit UserDefaults(QString path);
    // Writes what is still to be written.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<QString> string(const QString& key);
    bool boolean(const QString& key);
    // The key at that place in the order of code points, kept from one change to the next.
    std::optional<QString> key(qsizetype index);

    void setString(const QString& key, const QString& value);
    void setBoolean(const QString& key, bool value);
    void remove(const QString& key);
    // Removes each key there is: a key that another process adds meanwhile stays.
    void clear();

    const QString& path() const;

    // Writes the changes now, and returns once they are written, or set aside beside the file while another process
    // keeps it locked.
    void flush();
    // Starts writing them now, on a thread of its own.
    void flushSoon();

private:
    struct State;

    std::shared_ptr<State> state_;
};

} // namespace kestrelon
