#pragma once

#include "harness/Harness.h"
#include "ui/HostingView.h"
#include "ui/Ui.h"

#include <QImage>
#include <QPointer>

namespace kestrelon::test {

// Finds and operates the views in a window as a user with a screen reader would. A `name` is an accessibility
// identifier or else a label; the front-most hosting view is searched first. Every call first lets pending changes
// settle. A name that is not found fails the test. Points and frames are in the window's coordinates.
class ViewProbe {
public:
    explicit ViewProbe(QWidget& window) : window_(&window) {}

    AccessibilityElements elements() const;
    AccessibilityElements elements(AccessibilityRole role) const;
    // The labels that are not empty, in reading order.
    QStringList labels() const;
    bool has(const QString& name) const;
    AccessibilityElement find(const QString& name) const;
    QRectF frame(const QString& name) const { return find(name).frame; }

    // Real events, sent through the window. A named element is scrolled into sight first.
    void click(const QString& name) const;
    void click(QPointF point) const;
    void hover(QPointF point) const;
    void drag(QPointF from, QPointF to) const;
    // A positive distance, in pixels, scrolls down. A touchpad's gesture gives each of its events a phase.
    void wheel(QPointF point, int distance, Qt::ScrollPhase phase = Qt::NoScrollPhase) const;
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    // One key event for each character, to whatever has the focus.
    void type(const QString& text) const;

    QImage screenshot(double pixelRatio = 1) const;
    QColor pixel(QPointF point) const;
    // Saves `name`.png at pixel ratio 2 into the folder that KESTRELON_SHOTS names; does nothing without it.
    void savePng(const QString& name) const;

    QWidget& window() const { return *window_; }

private:
    QPointer<QWidget> window_;
};

// A view in an active white window of its own, which it is offered whole and in which it is centred.
class ViewHarness : public ViewProbe {
public:
    explicit ViewHarness(const View& view, QSize size = {390, 844});

    HostingView& host() const { return *host_; }
    void setView(const View& view) const;
    void resize(QSize size) const;

private:
    ViewHarness(std::unique_ptr<QWidget> window, const View& view, QSize size);

    std::unique_ptr<QWidget> ownWindow_;
    QPointer<HostingView> host_;
};

} // namespace kestrelon::test
