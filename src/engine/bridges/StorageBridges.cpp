#include "engine/bridges/StorageBridges.h"

#include "platform/UserDefaults.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

StorageBridge::StorageBridge(JSContext& context, const QString& name) : NativeBridge(context, name), name_(name) {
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
    QStringList sorted = keys();
    if (*index < 0 || *index >= sorted.size())
        return {};
    // By code point. QString's own order is that of UTF-16 units, which puts emojis before some letters.
    std::ranges::sort(sorted, {}, [](const QString& key) { return key.toStdU32String(); });
    trace("Retrieved key from " + name_ + " with index: " + QString::number(*index));
    return sorted[*index];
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

QStringList LocalStorageBridge::keys() const {
    return UserDefaults::shared().keys();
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

void SessionStorageBridge::trace(const QString& message) const {
    logger()->debug(message);
}

} // namespace kestrelon
