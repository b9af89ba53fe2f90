/*
 * Lets scripts read and write texts by key, with argument checks and logging shared and only the
 * store differing. A script call enters one of the base class's functions, which converts its
 * arguments and then goes through the virtual functions to the shared user defaults or to a map
 * that the bridge owns. The map comes with a separate record of its ordered keys, and the two must
 * change together.
 */
#include "engine/bridges/StorageBridges.h"

#include "platform/UserDefaults.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

StorageBridge::StorageBridge(JSContext& context, const QString& name) : NativeBridge(context, name), name_(name) {
    // The callbacks hold a plain `this`, and the virtual functions behind them belong to the
    // derived class, so none may run before its constructor has finished.
    addFunction({"getItem", 1, std::bind_front(&StorageBridge::getItem, this)});
    addFunction({"setItem", 2, std::bind_front(&StorageBridge::setItem, this)});
    addFunction({"removeItem", 1, std::bind_front(&StorageBridge::removeItem, this)});
    addFunction({"key", 1, std::bind_front(&StorageBridge::key, this)});
    addFunction({"clear", 0, std::bind_front(&StorageBridge::clear, this)});
}

ConvertibleWithJavascript StorageBridge::getItem(const JSArguments& arguments) {
    const auto key = arguments[0].toString();
    if (!key)
        return failWith("Failed to retrieve item from " + name_ + ", unable to convert key to string", JSNull{});
    trace("Retrieving item from " + name_ + " with key: " + *key);
    // The optional is tested, not the text: a key stored with an empty text gives that text back,
    // and only a missing key gives null.
    if (const auto text = value(*key))
        return *text;
    return JSNull{};
}

ConvertibleWithJavascript StorageBridge::setItem(const JSArguments& arguments) {
    const auto key = arguments[0].toString();
    const auto text = arguments[1].toString();
    if (!key || !text)
        return failWith("Failed to set item in " + name_ + ", unable to convert key or value to string", {});
    store(*key, *text);
    trace("Set item in " + name_ + " with key: " + *key);
    return {};
}

ConvertibleWithJavascript StorageBridge::removeItem(const JSArguments& arguments) {
    const auto key = arguments[0].toString();
    if (!key)
        return failWith("Failed to remove item from " + name_ + ", unable to convert key to string", {});
    remove(*key);
    trace("Removed item from " + name_ + " with key: " + *key);
    return {};
}

ConvertibleWithJavascript StorageBridge::key(const JSArguments& arguments) {
    const auto index = arguments[0].toInt64();
    if (!index)
        return failWith("Failed to retrieve key from " + name_ + ", unable to convert index to int", {});
    // The range is left to the store: an index without a key comes back empty, which is not logged
    // as an error.
    const auto found = keyAt(*index);
    if (!found)
        return {};
    trace("Retrieved key from " + name_ + " with index: " + QString::number(*index));
    return *found;
}

ConvertibleWithJavascript StorageBridge::clear(const JSArguments&) {
    removeAll();
    trace("Cleared " + name_);
    return {};
}

LocalStorageBridge::~LocalStorageBridge() {
    UserDefaults::shared().flushSoon();
}

std::optional<QString> LocalStorageBridge::value(const QString& key) const {
    return UserDefaults::shared().string(key);
}

std::optional<QString> LocalStorageBridge::keyAt(qint64 index) {
    return UserDefaults::shared().key(index);
}

void LocalStorageBridge::store(const QString& key, const QString& value) {
    UserDefaults::shared().setString(key, value);
}

void LocalStorageBridge::remove(const QString& key) {
    UserDefaults::shared().remove(key);
}

void LocalStorageBridge::removeAll() {
    UserDefaults::shared().clear();
}

void LocalStorageBridge::trace(const QString& message) const {
    logger()->log(message);
}

std::optional<QString> SessionStorageBridge::value(const QString& key) const {
    return storage_.contains(key) ? std::optional(storage_[key]) : std::nullopt;
}

std::optional<QString> SessionStorageBridge::keyAt(qint64 index) {
    // The map sorts by UTF-16 units, which puts U+1F600 (D83D DE00) before U+FF5E. By code point
    // it comes after, so the map's own order cannot serve as the answer.
    return keys_.at(index, [this] { return storage_.keys(); });
}

void SessionStorageBridge::store(const QString& key, const QString& value) {
    // Asked before the insert, after which the key would always be present. Setting `a` to 1 and
    // then to 2 reports it to keys_ once.
    if (!storage_.contains(key))
        keys_.added(key);
    storage_.insert(key, value);
}

void SessionStorageBridge::remove(const QString& key) {
    if (storage_.remove(key) > 0)
        keys_.removed(key);
}

void SessionStorageBridge::removeAll() {
    storage_.clear();
    // Left filled, the record would go on naming keys that value() no longer finds.
    keys_.forget();
}

void SessionStorageBridge::trace(const QString& message) const {
    logger()->debug(message);
}

} // namespace kestrelon
