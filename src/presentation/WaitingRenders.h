#pragma once

#include "presentation/NudgeRenderRequest.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace kestrelon {

// The renders that wait to be drawn: for a window, for room in the window in front, or, taken down by a change of
// window, for the new one. At most one for each variant, the latest, in the order of the latest requests. Each wait is
// logged once, when the variant starts it. Main thread only.
class WaitingRenders {
public:
    enum class Wait { forWindow, forRoom, forNewWindow };

    void hold(const NudgeRenderRequest& request, Wait wait);
    // Whether it held one of the variant.
    bool drop(qint64 variantId);
    void clear();
    // The renders go to be routed again; those that must still wait are held again.
    QList<NudgeRenderRequest> takeAll();
    // After the renders that were taken are routed: forgets the waits of those that have gone on.
    void settle();

    bool contains(qint64 variantId) const;
    bool isEmpty() const { return requests_.isEmpty(); }
    qsizetype size() const { return requests_.size(); }

    // Measuring a waiting render lays out the whole step, so a render that waits for room is measured again only when
    // the window in front, or its size, has changed since it last was, or when what the room depends on has, such as
    // a nudge of ours that has gone.
    bool hasFrontChanged(const QWidget* front);
    void remeasure() { measuredFront_ = {}; }

private:
    bool removeRequest(qint64 variantId);

    QList<NudgeRenderRequest> requests_;
    std::map<qint64, Wait> logged_;
    QPointer<const QWidget> measuredFront_;
    QSize measuredSize_;
};

} // namespace kestrelon
