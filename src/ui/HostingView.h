#pragma once

#include "platform/Signal.h"
#include "platform/host/ScreenReader.h"
#include "ui/Accessibility.h"

#include <QWidget>

namespace kestrelon {

namespace ui {
class KeyBarrier;
class ViewTree;
} // namespace ui

// The widget that shows a view: it offers the view its `contentsRect`, centres it there, paints it and routes the
// input. It has no background, and neither the host's palette nor its style sheet reaches the view.
//
// When it is hidden or removed, a focus that it took goes back to where it was.
//
// Changes are applied once per turn of the main queue. The widget may be deleted from any callback of its view.
class HostingView : public QWidget {
    Q_OBJECT

public:
    explicit HostingView(const View& root = {}, QWidget* parent = nullptr);
    ~HostingView() override;

    // Whatever keeps its identity in the new view keeps its state.
    void setRootView(const View& root);

    // The size that the view takes when offered this, contents margins included. Fires no callback of the view.
    QSizeF sizeThatFits(const Proposal& proposal) const;

    // Applies pending changes, lays out and delivers the view's events now, also while the widget is hidden.
    void layoutIfNeeded();

    AccessibilityElements accessibilityElements() const;

    // What a `GeometryReader` reports.
    void setSafeAreaInsets(const QMarginsF& insets);

    // As a modal needs: takes the focus, keeps Tab going round inside the view, and keeps keys from the host.
    void trapFocus();
    bool trapsFocus() const { return keyBarrier_ != nullptr; }

    // What screen readers take the view for: a pane, unless it is set to something else, such as a notification that
    // they read out when it shows.
    ScreenReaderRole accessibleRole = ScreenReaderRole::pane;

    // What screen readers call the view, asked each time that they read it. Without it, or where it answers nothing,
    // they take the widget's accessible name.
    std::function<QString()> spokenName;

    // Told `sizeThatFits({.width = width()})` after the first layout and whenever it has changed.
    std::function<void(QSizeF)> onIdealSizeChange;

    // Escape was pressed while the focus was inside. Without it the key goes on to the parent.
    Callback onEscape;

    // The view has been placed anew in the widget. Told in the middle of an update: an observer only takes note.
    Signal<> didLayOut;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    ui::ViewTree& tree() const { return *tree_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void followScreenTraits();
    bool routePointer(QEvent& event);
    bool takesKey(int key) const;
    bool routeKey(QKeyEvent& event);

    // Shared, so that a callback which deletes the widget does not take the tree from under its caller.
    std::shared_ptr<ui::ViewTree> tree_;
    Subscription screenChanges_;
    std::unique_ptr<ui::KeyBarrier> keyBarrier_;
};

} // namespace kestrelon
