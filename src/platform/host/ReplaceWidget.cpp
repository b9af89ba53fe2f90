#include "platform/host/ReplaceWidget.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>

namespace kestrelon {
namespace {

// These keep their own record of what they hold, which no layout can change.
bool replaceInContainer(QWidget* parent, QWidget* old, QWidget* replacement) {
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        splitter->replaceWidget(splitter->indexOf(old), replacement);
        // A splitter shares its room by size hints only among widgets that have not been given a size.
        replacement->setAttribute(Qt::WA_Resized, old->testAttribute(Qt::WA_Resized));
    } else if (auto* window = qobject_cast<QMainWindow*>(parent); window && window->centralWidget() == old) {
        window->takeCentralWidget();
        window->setCentralWidget(replacement);
    } else if (auto* dock = qobject_cast<QDockWidget*>(parent); dock && dock->widget() == old) {
        old->setParent(nullptr);
        dock->setWidget(replacement);
    } else if (auto* area = qobject_cast<QScrollArea*>(parent->parentWidget()); area && area->widget() == old) {
        area->takeWidget();
        area->setWidget(replacement);
    }
    return replacement->parentWidget();
}

// A stack hides the pages that it is not showing. From now on that is the replacement's lot, and not the old page's.
void passOnHiddenPage(const QLayout* layout, QWidget* old, QWidget* replacement) {
    const auto* pages = qobject_cast<const QStackedLayout*>(layout);
    if (!pages || pages->indexOf(replacement) < 0 || !old->isHidden())
        return;
    replacement->hide();
    old->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

} // namespace

void replaceWidget(QWidget* old, QWidget* replacement) {
    QWidget* parent = old->parentWidget();
    if (!parent)
        return;
    replacement->setGeometry(old->geometry());
    if (replaceInContainer(parent, old, replacement))
        return;
    replacement->setParent(parent);
    if (QLayout* layout = parent->layout()) {
        delete layout->replaceWidget(old, replacement);
        passOnHiddenPage(layout, old, replacement);
    }
    if (old->isVisible())
        replacement->show();
}

} // namespace kestrelon
