#include "platform/host/Controls.h"

#include "platform/host/HostEvents.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>

namespace kestrelon {
namespace {

template <typename... Classes>
bool isOneOf(const QWidget* view) {
    return (... || qobject_cast<const Classes*>(view));
}

// "&Save && close" reads "Save & close".
QString withoutMnemonic(QString title) {
    static const QRegularExpression marker("&(.)");
    return title.replace(marker, "\\1");
}

} // namespace

ViewKind viewKind(const QWidget* view) {
    if (isOneOf<QAbstractButton>(view))
        return ViewKind::button;
    if (const auto* label = qobject_cast<const QLabel*>(view))
        return label->pixmap().isNull() && !label->movie() ? ViewKind::label : ViewKind::image;
    if (isOneOf<QLineEdit>(view))
        return ViewKind::textField;
    if (isOneOf<QTextEdit, QPlainTextEdit>(view))
        return ViewKind::textView;
    return isOneOf<QAbstractScrollArea>(view) ? ViewKind::scrollView : ViewKind::other;
}

bool isControl(const QWidget* view) {
    return isOneOf<QAbstractButton, QLineEdit, QAbstractSlider, QComboBox, QAbstractSpinBox>(view);
}

bool hasGestures(const QWidget* view) {
    return isOneOf<QAbstractScrollArea, QTabBar, QMenuBar>(view) || hasTapObserver(view);
}

std::optional<QString> displayedText(const QWidget* view) {
    if (viewKind(view) == ViewKind::label)
        return static_cast<const QLabel*>(view)->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(view); field && field->echoMode() == QLineEdit::Normal)
        return field->text();
    if (const auto* editor = qobject_cast<const QTextEdit*>(view))
        return editor->toPlainText();
    if (const auto* editor = qobject_cast<const QPlainTextEdit*>(view))
        return editor->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(view); button && !button->text().isEmpty())
        return withoutMnemonic(button->text());
    return std::nullopt;
}

bool sendTapAction(QWidget* view) {
    if (!isControl(view))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(view))
        button->click();
    return true;
}

} // namespace kestrelon
