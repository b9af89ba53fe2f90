#pragma once

#include "platform/host/HostEvents.h"
#include "platform/host/PageObserver.h"
#include "platform/host/SceneObserver.h"
#include "platform/host/TapRecognizer.h"
#include "platform/host/WindowHistory.h"

#include <QEvent>

namespace kestrelon {

// The one filter on the host's application, and what it feeds. Private to this folder: others use hostEvents().
class HostHooks final : public QObject {
public:
    // Installs the filter as soon as there is a QApplication. The instance is never destroyed.
    static HostHooks& shared();

    HostEvents events;
    WindowHistory windows;
    SceneObserver scenes{events};
    PageObserver pages{events};
    TapRecognizer taps{events};

private:
    void install();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Out of line, so that the filter's test for the kinds that it leaves alone stays short.
    Q_DECL_COLD_FUNCTION void handleEvent(QObject* watched, QEvent& event);
    void handleWindowEvent(QWidget* window, const QEvent& event);
    void handleSubviewEvent(QWidget* view, const QEvent& event);
    void handleSubviewGeometry(const QWidget* view, QEvent::Type type);
    void raiseOverlayAfterwards(QWidget* window);

    QPointer<QObject> application_;
    QList<QPointer<QWidget>> windowsToRaise_;
    // Only compared, and forgotten in the next turn of the event loop.
    QList<const QWidget*> resizedContainers_;
    bool isContentMoveDue_ = false;
    Subscription contentMoveReport_;
};

} // namespace kestrelon
