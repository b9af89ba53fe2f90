#pragma once

#include "ui/ViewNode.h"

#include <QPointer>
#include <QWidget>

#include <memory>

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

    // The widget's style has changed, such as by a style sheet that the host app set. The widget is put back into
    // the node's frame afterwards, since the host's sheet may have resized it.
    virtual void styleDidChange(QWidget& /*widget*/) {}

    // Keeps the focus in the hosting view, where Qt would pass it to some widget of the host app.
    void releaseFocus();

private:
    class StyleWatcher;

    void geometryDidChange() final;
    bool isFocusable() const final { return widget_ && isEnabled() && widget_->focusPolicy() != Qt::NoFocus; }
    void placeWidget();

    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> styleWatcher_;
    bool hasMadeWidget_ = false;
    bool needsConfiguration_ = false;
};

} // namespace kestrelon::ui
