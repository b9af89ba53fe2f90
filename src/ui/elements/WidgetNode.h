#pragma once

#include "ui/ViewNode.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon::ui {

// A node that a real child widget of the host stands for. The widget is made and changed only after a layout, so
// measuring never touches one.
class WidgetNode : public ViewNode {
public:
    QWidget* widget() const final { return widget_; }

protected:
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    // Brings the widget, which is in place by now, up to date.
    virtual void configure(QWidget& /*widget*/) {}

    // For `update`: has `configure` called after the next layout.
    void setNeedsConfiguration();

    void willUnmount() override;
    void describe(AccessibilityElements& elements) override;

    // Keeps the focus in the hosting view, where Qt would pass it to some widget of the host app.
    void releaseFocus();
    // Puts the widget back into the node's frame, such as after a style of the host app's resized it.
    void placeWidget();

private:
    void geometryDidChange() final;
    bool isFocusable() const final { return widget_ && isEnabled() && widget_->focusPolicy() != Qt::NoFocus; }

    QPointer<QWidget> widget_;
    bool hasMadeWidget_ = false;
    bool needsConfiguration_ = false;
};

} // namespace kestrelon::ui
