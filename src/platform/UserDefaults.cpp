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

// What the last write came to, which decides what the next one does and whether anything is worth saying.
enum class FileState {
    // It went through, or none has been tried yet.
    writable,
    // Another process keeps the lock: the write is tried again a while later, each time a little later.
    lockKept,
    // The same, and changes wait beside the file, to be written into it once the lock is free.
    lockKeptWithSetAside,
    // It could not be written: the changes go with the next write.
    failing,
    // The file or its lock is a symbolic link: the values live in memory only, for good.
    refused,
};

namespace {

FileState stateAfter(FileState before, const DefaultsFile::Attempt& attempt, bool isSetAside) {
    if (before == FileState::refused || attempt.isRefused)
        return FileState::refused;
    if (attempt.written)
        return FileState::writable;
    if (attempt.isLockBusy)
        return isSetAside || before == FileState::lockKeptWithSetAside ? FileState::lockKeptWithSetAside
                                                                       : FileState::lockKept;
    return FileState::failing;
}

bool isLockKept(FileState state) {
    return state == FileState::lockKept || state == FileState::lockKeptWithSetAside;
}

// Said when the state changes, not at every attempt.
void describe(FileState state, const QString& path, bool isSetAside) {
    switch (state) {
    case FileState::refused:
        return writeSystemLog(QtWarningMsg, refusal(path));
    case FileState::lockKept:
    case FileState::lockKeptWithSetAside:
        return writeSystemLog(QtWarningMsg, "Warning: Another process of the app has kept " + path +
                                                " locked for longer than a write takes; changes are written once it "
                                                "lets go" +
                                                (isSetAside ? ", and kept beside it until then" : ""));
    case FileState::failing:
        return writeSystemLog(QtCriticalMsg, "Error: Could not write " + path + "; changes last until the app quits");
    case FileState::writable:
        return;
    }
}

} // namespace

struct UserDefaults::State : std::enable_shared_from_this<State> {
    explicit State(QString path) : file(std::move(path)) {}

    // These expect `mutex` to be held.
    void reloadIfChanged();
    void change(const QString& key, const std::optional<QJsonValue>& value);
    void scheduleWrite(std::chrono::milliseconds delay = writeDelay);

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
    FileState state = FileState::writable;
    // Doubles while the lock is kept, up to the longest.
    std::chrono::milliseconds retryDelay = writeDelay;
    // The keys of `values`: sorted again only when another writer changed them.
    KeysByCodePoint keys;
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

void KeysByCodePoint::added(const QString& key) {
    if (isOrdered_)
        ordered_.insert(std::ranges::lower_bound(ordered_, key, precedesByCodePoint), key);
}

void KeysByCodePoint::removed(const QString& key) {
    if (!isOrdered_)
        return;
    if (const auto place = std::ranges::lower_bound(ordered_, key, precedesByCodePoint);
        place != ordered_.end() && *place == key)
        ordered_.erase(place);
}

std::optional<QString> KeysByCodePoint::at(qsizetype index, const std::function<QStringList()>& all) {
    if (!std::exchange(isOrdered_, true)) {
        ordered_ = all();
        std::ranges::sort(ordered_, precedesByCodePoint);
    }
    return index >= 0 && index < ordered_.size() ? std::optional(ordered_[index]) : std::nullopt;
}

// Another process of the application may have written the file.
void UserDefaults::State::reloadIfChanged() {
    if (state == FileState::refused || isWriting)
        return;
    const FileStamp stamp = file.stamp();
    if (std::exchange(readStamp, stamp) == stamp)
        return;
    values = file.read();
    applyChanges(inFlight, values);
    applyChanges(pending, values);
    keys.forget();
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
    if (isNew && value)
        keys.added(key);
    else if (!value)
        keys.removed(key);
    pending.insert(key, value);
    scheduleWrite();
}

void UserDefaults::State::scheduleWrite(std::chrono::milliseconds delay) {
    if (std::exchange(isWriteScheduled, true))
        return;
    writingQueue()
        .after(delay,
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

void UserDefaults::State::write(bool takesInSetAside) {
    const std::lock_guard turn(writing);
    std::unique_lock lock(mutex);
    if (state == FileState::refused)
        pending.clear();
    if (pending.isEmpty() && !(state == FileState::lockKeptWithSetAside && takesInSetAside))
        return;
    inFlight = std::exchange(pending, {});
    const DefaultsChanges changes = inFlight;
    const DefaultsValues current = values;
    isWriting = true;
    lock.unlock();

    const DefaultsFile::Attempt attempt = file.write(changes, current, known);
    // Kept beside the file, the changes are read by every process, and written into the file by whichever writer
    // next holds the lock: none is lost to a writer that keeps it, even when this process quits now.
    const bool isSetAside = attempt.isLockBusy && !changes.isEmpty() && file.setAside(changes);

    lock.lock();
    isWriting = false;
    const FileState before = std::exchange(state, stateAfter(state, attempt, isSetAside));
    if (const auto& written = attempt.written) {
        known = written->version;
        readStamp = written->version.stamp;
        if (written->merged) {
            values = *written->merged;
            applyChanges(pending, values);
            keys.forget();
        }
    } else if (!isSetAside && state != FileState::refused) {
        // They go with the next write, behind anything changed since.
        for (auto change = inFlight.begin(); change != inFlight.end(); ++change)
            pending.insert(change.key(), pending.value(change.key(), *change));
    }
    inFlight.clear();
    // A writer of another process that was stopped while it wrote keeps the lock; this one tries again later.
    if (isLockKept(state)) {
        scheduleWrite(retryDelay);
        retryDelay = std::min(2 * retryDelay, longestRetryDelay);
    } else {
        retryDelay = writeDelay;
    }
    lock.unlock();
    if (state != before && !(isLockKept(state) && isLockKept(before)))
        describe(state, file.path(), isSetAside);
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
        state_->state = FileState::refused;
        describe(FileState::refused, state_->file.path(), false);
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

std::optional<QString> UserDefaults::key(qsizetype index) {
    const std::lock_guard lock(state_->mutex);
    state_->reloadIfChanged();
    return state_->keys.at(index, [&] { return state_->values.keys(); });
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
