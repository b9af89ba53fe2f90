/*
 * Downloads an image, decodes it on a queue of its own and hands the result to the main thread. A
 * shared record links the three stages: it carries the completion and a flag that the decoder
 * watches. Cancelling the returned subscription works at whichever stage the load has reached.
 */
#include "views/blocks/ImageLoader.h"

#include "platform/Http.h"
#include "platform/MainQueue.h"
#include "platform/Quitting.h"
#include "platform/RunLoop.h"

#include <atomic>

namespace kestrelon {
namespace {

// A long GIF takes seconds to decode, which would hold up the shared background queue.
RunLoop& decodingQueue() {
    // The loop is never deleted, so no static destructor can take it away from a job.
    static RunLoop& instance = []() -> RunLoop& {
        onQuit([] { decodingQueue().runAndWait([] {}); });
        return *new RunLoop("Kestrelon.Image");
    }();
    return instance;
}

struct Load {
    std::atomic<bool> isCancelled = false;
    // Main thread only, and dropped there, since it holds on to views.
    std::function<void(ImageResult)> completion;
};

void finish(const std::shared_ptr<Load>& load, ImageResult result) {
    // The completion is emptied before it is called, so it runs at most once. After a cancellation
    // it is already empty and the result is dropped.
    MainQueue::post([load, result = std::move(result)] {
        if (const auto completion = std::exchange(load->completion, nullptr))
            completion(result);
    });
}

} // namespace

std::optional<QUrl> mediaUrl(const QString& source) {
    const QUrl url(source.trimmed());
    return url.isValid() ? std::optional(url) : std::nullopt;
}

Subscription loadImage(const QUrl& url, std::function<void(ImageResult)> completion) {
    const auto load = std::make_shared<Load>();
    load->completion = std::move(completion);
    const auto decode = [load](HttpResult answer) {
        if (!answer.response)
            return finish(load, {.error = answer.error});
        decodingQueue().post([load, data = std::move(answer.response->body)] {
            finish(load, {.image = decodeImage(data, load->isCancelled)});
        });
    };
    // Each step covers a different stage: the request may still run, the decoder may be between
    // two frames, or a result may already wait in the main queue, where only the emptied
    // completion stops it.
    return Subscription([load, request = std::make_shared<Subscription>(Http::sendForMain({.url = url}, decode))] {
        request->cancel();
        load->isCancelled = true;
        load->completion = nullptr;
    });
}

} // namespace kestrelon
