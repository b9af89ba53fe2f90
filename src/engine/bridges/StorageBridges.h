#pragma once

#include "engine/bridges/NativeBridge.h"
#include "platform/UserDefaults.h"

#include <QMap>
#include <QStringList>

namespace kestrelon {

// The five functions of a web storage object, over a store of texts.
class StorageBridge : public NativeBridge {
protected:
    StorageBridge(JSContext& context, const QString& name);

private:
    virtual std::optional<QString> value(const QString& key) const = 0;
    // The key at that place in the order of code points. Costs no more than a lookup: a large store is not sorted
    // again for each call.
    virtual std::optional<QString> keyAt(qint64 index) = 0;
    virtual void store(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual void removeAll() = 0;
    virtual void trace(const QString& message) const = 0;

    ConvertibleWithJavascript getItem(const JSArguments& arguments);
    ConvertibleWithJavascript setItem(const JSArguments& arguments);
    ConvertibleWithJavascript removeItem(const JSArguments& arguments);
    ConvertibleWithJavascript key(const JSArguments& arguments);
    ConvertibleWithJavascript clear(const JSArguments& arguments);

    const QString name_;
};

// `localStorage`: the SDK's user defaults, which also hold the debug settings.
class LocalStorageBridge final : public StorageBridge {
public:
    explicit LocalStorageBridge(JSContext& context) : StorageBridge(context, "localStorage") {}
    // The engine goes with its host: what it stored is written at once, not a moment later.
    ~LocalStorageBridge() override;

private:
    std::optional<QString> value(const QString& key) const override;
    std::optional<QString> keyAt(qint64 index) override;
    void store(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    void removeAll() override;
    void trace(const QString& message) const override;
};

// `sessionStorage`: lost with the engine.
class SessionStorageBridge final : public StorageBridge {
public:
    explicit SessionStorageBridge(JSContext& context) : StorageBridge(context, "sessionStorage") {}

private:
    std::optional<QString> value(const QString& key) const override;
    std::optional<QString> keyAt(qint64 index) override;
    void store(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    void removeAll() override;
    void trace(const QString& message) const override;

    QMap<QString, QString> storage_;
    KeysByCodePoint keys_;
};

} // namespace kestrelon
