#pragma once

#include "engine/bridges/AsyncNativeBridge.h"
#include "platform/Subscription.h"

#include <mutex>

namespace kestrelon {

struct HttpRequest;

// "fetch": `{url, options: {method, headers, body}, holdsLargeBody}` in, `{status, statusText, ok, headers, data}` out.
// An error status is an ordinary answer. Requests that are still under way end with the handler.
//
// With `holdsLargeBody`, a body of a MiB or more stays native: the engine's reply has a holder of the whole answer in
// place of the text (AsyncNativeBridge::NativeBody), which only `openNudgeFile` reads.
class FetchHandler final : public AsyncNativeBridge::Handler, public std::enable_shared_from_this<FetchHandler> {
public:
    void handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) override;

private:
    void performRequest(const HttpRequest& request, bool holdsLargeBody,
                        const AsyncNativeBridge::Completion& completion);
    void forget(quint64 number);

    // A request that cannot be started completes inside the call that sends it.
    std::recursive_mutex mutex_;
    std::map<quint64, Subscription> transfers_;
    quint64 transferCount_ = 0;
};

} // namespace kestrelon
