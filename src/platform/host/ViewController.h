#pragma once

#include "platform/Subscription.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// Looks after one view. The SDK's own controllers derive from this class; for the host's windows, pages and modal
// dialogs, owningViewController() derives one that lives as long as its widget. Hold those in a QPointer.
class ViewController : public QObject {
public:
    // What a host widget is to its children: a main window, a tab widget, or a stacked widget or wizard.
    enum class Kind { plain, navigation, tabs, pages };
    enum class PresentationStyle { sheet, fullScreen };

    // The type name is the subclass's own, such as "NudgeViewController": the monitors tell ours from the host's by it.
    explicit ViewController(QString typeName);
    // Takes the view off the screen at once and deletes it later, so a callback of the view may destroy its controller.
    ~ViewController() override;

    const QString& typeName() const { return typeName_; }
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Null once the host has deleted the view along with a parent.
    QWidget* view() const { return view_; }

    // Containment only records the relation, and ends with either side. It neither owns the child nor moves its view.
    void addChild(ViewController* child);
    void removeFromParent();
    virtual ViewController* parentController() const { return parent_; }
    virtual QList<ViewController*> childControllers() const;

    virtual Kind kind() const { return Kind::plain; }
    // The child on show: the central widget, the selected tab or the current page.
    virtual ViewController* shownChild() const { return nullptr; }
    // The navigation bar, toolbars or tab bar that this controller has on screen.
    virtual QWidgetList bars() const { return {}; }
    // What the host has put into, or in place of, this controller's navigation bar.
    virtual QWidgetList navigationItemViews() const { return {}; }

    // The modal dialog that is open over this controller's window, and the way back from it.
    virtual ViewController* presentedViewController() const { return nullptr; }
    virtual ViewController* presentingViewController() const { return nullptr; }
    virtual PresentationStyle presentationStyle() const { return PresentationStyle::fullScreen; }

    // Whether the view's content is arranged for it: a marked hosting view, or a host page with a layout.
    virtual bool isHostingController() const;

    // The SDK's own controller of exactly this view, or null.
    static ViewController* of(const QWidget* view);

protected:
    // For a controller of a view that it does not own.
    ViewController(QString typeName, QWidget* view);

    // Takes ownership. The view starts detached, see removeFromSuperview(). Call it once, from the constructor.
    void setView(QWidget* view);

    // The view is in a window, hidden or not. Called on the next turn of the main queue.
    virtual void viewDidAppear() {}
    // The view or its window has a new size.
    virtual void viewDidLayoutSubviews() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();

    QString typeName_;
    QString title_;
    QPointer<QWidget> view_;
    Subscription appearance_;
    QPointer<QWidget> window_;
    QPointer<ViewController> parent_;
    QList<QPointer<ViewController>> children_;
};

// The controller whose view this is, ours or derived; null for any other view.
ViewController* viewControllerOf(const QWidget* view);

// The controller of the view, or of the nearest view around it that has one. Null only for a detached view.
ViewController* owningViewController(const QWidget* view);

// Says that the widget lays out declarative content, which makes it a page of its own when it sits in the host's tree.
void markAsHostingRoot(QWidget* view);
bool isMarkedAsHostingRoot(const QWidget* view);

} // namespace kestrelon
