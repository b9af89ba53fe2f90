// One key at the end of a long answer, until it is repainted and the engine has the new answer.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "Survey.h"
#include "ui/Fonts.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace kestrelon::bench {
namespace {

// Every sample types the same words after the same 300 characters.
double typeInto(QPlainTextEdit* editor) {
    require(editor && editor->hasFocus(), "an editor with the focus");
    const QString start = QString("The maps could load faster when I am out of range. ").repeated(6).left(300);
    const QString words = "And show springs too.";
    editor->setPlainText(start);
    editor->moveCursor(QTextCursor::End);
    runUntilIdle();
    std::vector<double> times;
    for (const QChar character : words) {
        times.push_back(timeOf([&] {
            QTest::keyClick(editor->window()->windowHandle(), character.toLatin1());
            runUntilIdle();
        }));
    }
    require(editor->toPlainText() == start + words, "every key in the answer");
    return median(times);
}

Sample ours() {
    const auto host = std::make_shared<BootedHost>();
    host->sdk->show(surveyKey);
    runUntilIdle();
    host->window.findChild<QPlainTextEdit*>()->setFocus();
    runFor(600ms); // The survey changes to its editing layout.
    return [host] { return typeInto(qobject_cast<QPlainTextEdit*>(host->window.focusWidget())); };
}

Sample bare() {
    const auto window = std::make_shared<BlankWindow>();
    auto* editor = new QPlainTextEdit;
    editor->setFont(systemFont(14));
    (new QVBoxLayout(window.get()))->addWidget(editor);
    runUntilIdle();
    editor->setFocus();
    return [window, editor] { return typeInto(editor); };
}

} // namespace

Row keystrokeRow() {
    return {.name = "keystroke", .budget = 3, .ours = ours, .floor = bare};
}

} // namespace kestrelon::bench
