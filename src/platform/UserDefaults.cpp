#include "platform/UserDefaults.h"

#include "platform/Quitting.h"
#include "platform/RunLoop.h"
#include "platform/SystemLog.h"

#include <QStandardPaths>

#include <mutex>

namespace kestrelon {

namespace {

// A large store takes long enough to write that it would hold up the short work of the background queue.
RunLoop& writingQueue() {
    static RunLoop& instance = *new RunLoop("Kestrelon.Store");
    return instance;
}

QString refusal(const QString& path) {
    return "Warning: " + path +
           " or its lock is a symbolic link, which is not followed; values are kept in memory until the app quits";
}

} // namespace

struct UserDefaults::State : std::enable_shared_from_this<State> {
    explicit State(QString path) : file(std::move(path)) {}

    // These expect `mutex` to be held.
    void reloadIfChanged();
    void change(const QString& key, const std::optional<QJsonValue>& value);
    void scheduleWrite();
    const QStringList& keysByCodePoint();

    // With `takesInSetAside`, also when nothing changed but some changes are set aside, to write them into the file.
    void write(bool takesInSetAside = true);

    const DefaultsFile file;

    // One write at a time; taken before `mutex`.
    std::mutex writing;
    // What the file held after this process last wrote it. Under `writing`.
    std::optional<DefaultsFile::Version> known;

    std::mutex mutex;
    // The file as last read, with every change since.
    DefaultsValues values;
    // None before the first read, which also takes in what is set aside beside a file that is not there yet.
    std::optional<FileStamp> readStamp;
    // Changes not yet handed to the file, and those that are being written.
    DefaultsChanges pending;
    DefaultsChanges inFlight;
    bool isWriteScheduled = false;
    // While this process writes, the file that it replaces is not read again: what the write puts there is known.
    bool isWriting = false;
    bool isWaitingForLock = false;
    // Changes were set aside beside the file, and are to be written into it once the lock is free.
    bool hasSetAside = false;
    // The file or its lock is a symbolic link: the values live in memory only.
    bool isRefused = false;
    // The keys of `values` by code point, while `areKeysOrdered`: sorted again only when another writer changed them.
    QStringList orderedKeys;
    bool areKeysOrdered = false;
};

bool precedesByCodePoint(QStringView a, QStringView b) {
    const auto rank = [](QChar character) {
        const char16_t unit = character.unicode();
        return unit < 0xd800 ? unit : char16_t(unit >= 0xe000 ? unit - 0x800 : unit + 0x2000);
    };
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    if (inB == b.end())
        return false;
    return inA == a.end() || rank(*inA) < rank(*inB);
}

// Another process of the application may have written the file.
void UserDefaults::State::reloadIfChanged() {
    if (isRefused || isWriting)
        return;
    const FileStamp stamp = file.stamp();
    if (std::exchange(readStamp, stamp) == stamp)
        return;
    values = file.read();
    applyChanges(inFlight, values);
    applyChanges(pending, values);
    areKeysOrdered = false;
}

void UserDefaults::State::change(const QString& key, const std::optional<QJsonValue>& value) {
    reloadIfChanged();
    // Nothing is written when the file, or a write on its way there, has that already.
    const auto current = values.constFind(key);
    if (value ? current != values.cend() && *current == *value : current == values.cend())
        return;
    const bool isNew = current == values.cend();
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    if (areKeysOrdered && isNew == value.has_value()) {
        const auto place = std::ranges::lower_bound(orderedKeys, key, precedesByCodePoint);
        if (value)
            orderedKeys.insert(place, key);
        else if (place != orderedKeys.end() && *place == key)
            orderedKeys.erase(place);
    }
    pending.insert(key, value);
    scheduleWrite();
}

void UserDefaults::State::scheduleWrite() {
    if (std::exchange(isWriteScheduled, true))
        return;
    writingQueue()
        .after(writeDelay,
               [weakState = weak_from_this()] {
                   if (const auto state = weakState.lock()) {
                       {
                           const std::lock_guard lock(state->mutex);
                           state->isWriteScheduled = false;
                       }
                       state->write();
                   }
               })
        .detach();
}

const QStringList& UserDefaults::State::keysByCodePoint() {
    reloadIfChanged();
    if (!std::exchange(areKeysOrdered, true)) {
        orderedKeys = values.keys();
        std::ranges::sort(orderedKeys, precedesByCodePoint);
    }
    return orderedKeys;
}

void UserDefaults::State::write(bool takesInSetAside) {
    const std::lock_guard turn(writing);
    std::unique_lock lock(mutex);
    if (isRefused)
        pending.clear();
    if (pending.isEmpty() && !(hasSetAside && takesInSetAside))
        return;
    inFlight = std::exchange(pending, {});
    const DefaultsChanges changes = inFlight;
    const DefaultsValues current = values;
    isWriting = true;
    lock.unlock();

    const DefaultsFile::Attempt attempt = file.write(changes, current, known);
    const auto& written = attempt.written;
    // Kept beside the file, the changes are read by every process, and written into the file by whichever writer
    // next holds the lock: none is lost to a writer that keeps it, even when this process quits now.
    const bool isSetAside = attempt.isLockBusy && !changes.isEmpty() && file.setAside(changes);

    lock.lock();
    isWriting = false;
    if (isSetAside)
        hasSetAside = true;
    if (written)
        hasSetAside = false;
    const bool isFirstRefusal = attempt.isRefused && !std::exchange(isRefused, true);
    if (written) {
        known = written->version;
        readStamp = written->version.stamp;
        if (written->merged) {
            values = *written->merged;
            applyChanges(pending, values);
            areKeysOrdered = false;
        }
    } else if (!isSetAside && !isRefused) {
        // They go with the next write, behind anything changed since.
        for (auto change = inFlight.begin(); change != inFlight.end(); ++change)
            pending.insert(change.key(), pending.value(change.key(), *change));
    }
    inFlight.clear();
    // A writer of another process that was stopped while it wrote keeps the lock; this one tries again later.
    const bool isFirstWait = attempt.isLockBusy && !std::exchange(isWaitingForLock, true);
    if (attempt.isLockBusy)
        scheduleWrite();
    else
        isWaitingForLock = false;
    lock.unlock();
    if (isFirstRefusal)
        writeSystemLog(QtWarningMsg, refusal(file.path()));
    if (isFirstWait)
        writeSystemLog(QtWarningMsg, "Warning: Another process of the app has kept " + file.path() +
                                         " locked for longer than a write takes; changes are written once it lets go" +
                                         (isSetAside ? ", and kept beside it until then" : ""));
    else if (!written && !attempt.isLockBusy && !attempt.isRefused)
        writeSystemLog(QtCriticalMsg, "Error: Could not write " + file.path() + "; changes last until the app quits");
}

UserDefaults& UserDefaults::shared() {
    static UserDefaults& instance = []() -> UserDefaults& {
        auto* defaults = new UserDefaults(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                          "/com.kestrelon.engagement.json");
        onQuit([] { shared().flush(); });
        return *defaults;
    }();
    return instance;
}

UserDefaults::UserDefaults(QString path) : state_(std::make_shared<State>(std::move(path))) {
    if (state_->file.isLinked()) {
        state_->isRefused = true;
        writeSystemLog(QtWarningMsg, refusal(state_->file.path()));
    } else {
        state_->file.removeLeftDrafts();
    }
}

UserDefaults::~UserDefaults() {
    flush();
}

std::optional<QString> UserDefaults::string(const QString& key) {
    const std::lock_guard lock(state_->mutex);
    state_->reloadIfChanged();
    const QJsonValue value = state_->values.value(key);
    if (value.isBool())
        return value.toBool() ? "1" : "0";
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

bool UserDefaults::boolean(const QString& key) {
    const auto text = string(key);
    return text == "1" || text == "true";
}

QStringList UserDefaults::keys() {
    const std::lock_guard lock(state_->mutex);
    state_->reloadIfChanged();
    return state_->values.keys();
}

std::optional<QString> UserDefaults::key(qsizetype index) {
    const std::lock_guard lock(state_->mutex);
    const QStringList& keys = state_->keysByCodePoint();
    return index >= 0 && index < keys.size() ? std::optional(keys[index]) : std::nullopt;
}

void UserDefaults::setString(const QString& key, const QString& value) {
    const std::lock_guard lock(state_->mutex);
    state_->change(key, value);
}

void UserDefaults::setBoolean(const QString& key, bool value) {
    const std::lock_guard lock(state_->mutex);
    state_->change(key, value);
}

void UserDefaults::remove(const QString& key) {
    const std::lock_guard lock(state_->mutex);
    state_->change(key, std::nullopt);
}

void UserDefaults::clear() {
    const std::lock_guard lock(state_->mutex);
    state_->reloadIfChanged();
    for (const QString& key : state_->values.keys())
        state_->change(key, std::nullopt);
}

const QString& UserDefaults::path() const {
    return state_->file.path();
}

void UserDefaults::flush() {
    // What is set aside is safe already: the next writer of any process takes it in, so a quitting process need not
    // wait for the lock again.
    state_->write(false);
}

void UserDefaults::flushSoon() {
    writingQueue().post([weakState = std::weak_ptr(state_)] {
        if (const auto state = weakState.lock())
            state->write();
    });
}

} // namespace kestrelon
