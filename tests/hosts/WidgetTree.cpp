/*
 * Writes the widgets of the application's top-level windows as text lines, so that two moments can
 * be compared. ofTheHost() has add() walk each window depth first, a parent before its children,
 * with describe() giving the line. differencesTo() then compares whole lines, so a widget that
 * only moved counts as one line gone and one line new.
 */
#include "WidgetTree.h"

#include "platform/host/Views.h"

#include <QApplication>
#include <QDebug>

namespace kestrelon::test {
namespace {

QString describe(const QWidget* widget, const QString& place) {
    const QRect geometry = widget->geometry();
    // A child that is "not shown" was not hidden itself: it appears as soon as its parent does.
    return QString("%1 %2 \"%3\" %4,%5 %6x%7 %8")
        .arg(place, QLatin1String(widget->metaObject()->className()), widget->objectName())
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height())
        .arg(widget->isVisible()  ? "visible"
             : widget->isHidden() ? "hidden"
                                  : "not shown");
}

void add(const QWidget* widget, const QString& place, WidgetTree::Overlay overlay, QStringList& lines) {
    lines << describe(widget, place);
    int position = 0;
    for (const QObject* child : widget->children()) {
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        // A window with a parent, such as a dialog, is listed as a top-level widget of its own. Our overlay is not
        // counted among the host's children, so that it shifts none of their places.
        if (!childWidget || childWidget->isWindow())
            continue;
        // Only subviews use up a number: children button, overlay, label of "QDialog#0" become
        // "QDialog#0.0", "QDialog#0.overlay" and "QDialog#0.1".
        if (isSubview(childWidget))
            add(childWidget, place + '.' + QString::number(position++), overlay, lines);
        else if (overlay == WidgetTree::Overlay::listed)
            add(childWidget, place + ".overlay", overlay, lines);
    }
}

} // namespace

WidgetTree WidgetTree::ofTheHost(Overlay overlay) {
    QWidgetList windows = QApplication::topLevelWidgets();
    // Qt promises no order here. Sorting by address keeps "#0" and "#1" on the same windows from
    // one call to the next while those windows live.
    std::ranges::sort(windows, std::less{});
    WidgetTree tree;
    QHash<QString, int> ofClass;
    for (const QWidget* window : windows) {
        const QString className = window->metaObject()->className();
        add(window, className + '#' + QString::number(ofClass[className]++), overlay, tree.lines);
    }
    return tree;
}

QStringList WidgetTree::differencesTo(const WidgetTree& later, qsizetype limit) const {
    QStringList differences;
    for (const QString& line : lines) {
        if (!later.lines.contains(line))
            differences << "- " + line;
    }
    for (const QString& line : later.lines) {
        if (!lines.contains(line))
            differences << "+ " + line;
    }
    // With 45 differences and a limit of 40, the result is 40 lines and then "… 5 more".
    if (differences.size() > limit)
        differences = differences.first(limit) << QString("… %1 more").arg(differences.size() - limit);
    return differences;
}

} // namespace kestrelon::test
