#pragma once

#include "platform/DefaultsFile.h"

#include <QStringList>

#include <chrono>
#include <memory>

namespace kestrelon {

// Whether `a` comes before `b` in the order of their code points, which is that of UTF-16 units but for the units from
// U+E000 on, which come before any pair of surrogates.
bool precedesByCodePoint(QStringView a, QStringView b);

// Keys and values that survive a restart, in one file per application that all its processes share. Changes are
// gathered and written a moment later, all at once, on top of whatever another process has written meanwhile; a
// process that dies before that loses only those last changes, and one that dies while writing leaves the earlier file.
// Any thread.
class UserDefaults {
public:
    // How long changes are gathered before they are written.
    static constexpr auto writeDelay = std::chrono::milliseconds(250);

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
    // In ascending order.
    QStringList keys();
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
