#pragma once

#include "platform/Signal.h"

#include <QHash>
#include <QString>

namespace kestrelon {

struct CardNudgeContent;

// Where the window manager meets the anchors that the host has declared. Main thread only.
class FrameViewRegistry {
public:
    using Content = std::shared_ptr<const CardNudgeContent>;

    static FrameViewRegistry& shared();

    // For an anchor that has come on screen. The registration outlasts its handle by a moment, so a view that is back
    // by then has never left. Several views may hold one identifier.
    Subscription registerAnchor(const QString& anchor);
    // An anchor that shows a card stays registered for as long as it does.
    bool isRegistered(const QString& anchor) const;

    // Null is no card.
    void publish(const QString& anchor, Content content);
    Content lastPublishedContent(const QString& anchor) const { return lastPublishedContent_.value(anchor); }

    // On the turn after an anchor has registered, when the host has finished showing its widgets.
    Signal<const QString&> onFrameRegistered;
    Signal<const QString&> onContentChanged;

private:
    void unregisterAnchor(const QString& anchor);

    // How many registrations each anchor has.
    QHash<QString, int> anchoredViewAnchors_;
    QHash<QString, Content> lastPublishedContent_;
};

} // namespace kestrelon
