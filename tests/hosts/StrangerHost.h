#pragma once

#include "HostWidgets.h"
#include "InjectedSdk.h"
#include "WidgetTree.h"

#include <QPointer>

// A check inside a host that nobody here wrote. It waits for the host's front window, writes down what the host looks
// like before the SDK exists, and then makes the SDK.
namespace kestrelon::test {

class StrangerHost : public testing::Test {
protected:
    void SetUp() override;

    // A widget of the window (the front window unless another is given) that the capture holds, found by `accepts`:
    // its path and the widget itself.
    std::optional<std::pair<QString, QWidget*>> captured(const std::function<bool(QWidget*)>& accepts,
                                                         const QWidget* in = nullptr) const;

    // The nudge's view, found by the text in it: its window, and the part of it that shows, in that window.
    static std::optional<std::pair<QWidget*, QRect>> shownNudge(const QString& text);

    // Saves a picture of the window when KESTRELON_SHOTS names a folder.
    void savePicture(QWidget* window, const QString& what) const;

    // The host's differences from how it was before the SDK, as lines for a failure message; empty when none.
    QString changesToTheHost(WidgetTree::Overlay overlay) const;
    // Fails unless the host's widgets are as they were before the SDK, now and once the SDK is released.
    void expectTheHostAsItWas();

    QPointer<QWidget> window;
    QPointer<QWidget> focusBefore;
    QSize sizeBefore;
    WidgetTree treeBefore;
    std::unique_ptr<InjectedSdk> sdk;
    QList<InjectedSdk::Element> capture;
};

} // namespace kestrelon::test
