/*
 * Queues renders that cannot be drawn yet and remembers separately which wait was logged for each
 * variant. A retry takes all renders, routes them, holds again those that must still wait, and
 * then calls settle. The log record outlives takeAll so that a retry does not repeat its lines.
 */
#include "presentation/WaitingRenders.h"

#include "support/Logger.h"

namespace kestrelon {
namespace {

QString lineFor(qint64 variantId, WaitingRenders::Wait wait) {
    switch (wait) {
    case WaitingRenders::Wait::forWindow:
        return QString("No window available for nudge %1; deferring its render").arg(variantId);
    case WaitingRenders::Wait::forRoom:
        return QString("Nudge %1 waits for a window that can hold it").arg(variantId);
    // Gives a null line, which hold does not log.
    case WaitingRenders::Wait::forNewWindow:
        break;
    }
    return {};
}

} // namespace

void WaitingRenders::hold(const NudgeRenderRequest& request, Wait wait) {
    const qint64 id = request.nudge.variantId;
    // Not drop, which would also forget the logged wait. Removing before appending moves the
    // variant to the end of the queue.
    removeRequest(id);
    requests_.append(request);
    // The exchange runs only for a known variant and stores the new wait while comparing the old.
    // Holding for a window twice and then for room logs two lines, not three.
    if (const auto [said, isNew] = logged_.try_emplace(id, wait); isNew || std::exchange(said->second, wait) != wait)
        if (const QString line = lineFor(id, wait); !line.isEmpty())
            logger()->log(line);
}

bool WaitingRenders::drop(qint64 variantId) {
    logged_.erase(variantId);
    return removeRequest(variantId);
}

bool WaitingRenders::removeRequest(qint64 variantId) {
    return requests_.removeIf([&](const NudgeRenderRequest& request) { return request.nudge.variantId == variantId; }) >
           0;
}

void WaitingRenders::clear() {
    requests_.clear();
    logged_.clear();
}

QList<NudgeRenderRequest> WaitingRenders::takeAll() {
    return std::exchange(requests_, {});
}

void WaitingRenders::settle() {
    std::erase_if(logged_, [this](const auto& item) { return !contains(item.first); });
}

bool WaitingRenders::contains(qint64 variantId) const {
    return std::ranges::any_of(requests_,
                               [&](const NudgeRenderRequest& request) { return request.nudge.variantId == variantId; });
}

bool WaitingRenders::hasFrontChanged(const QWidget* front) {
    // A null front always counts as changed. The guarded pointer clears itself when its window is
    // deleted, so a new window at the same address is not mistaken for the one measured.
    if (front && measuredFront_ == front && measuredSize_ == front->size())
        return false;
    measuredFront_ = front;
    measuredSize_ = front ? front->size() : QSize();
    return true;
}

} // namespace kestrelon
