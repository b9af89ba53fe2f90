// Run by hand: a long paste into a survey's text answer and the keys after it, against a bare editor of the same
// kind, in lines of 51 characters. Not part of the benchmarks' table, since a 10 MB paste takes seconds.
//     paste-probe ours|bare long|short MEGABYTES

#include "BootedSdk.h"
#include "Measuring.h"
#include "Survey.h"
#include "harness/NudgeFixtures.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <iostream>

using namespace kestrelon;
using namespace kestrelon::bench;

namespace {

// Adds a copy of the survey, which demoProject() puts last, with the long answer "wish" replaced
// by a short one. Qt's JSON objects and arrays are values, so each changed level must be written
// back into the one above it, from the content up to the project.
QJsonObject shortAnswerProject() {
    QJsonObject project = demoProject();
    QJsonArray nudges = project["nudges"].toArray();
    QJsonObject survey = nudges.last().toObject();
    QJsonArray steps = survey["steps"].toArray();
    QJsonObject step = steps[0].toObject();
    QJsonArray content;
    for (const auto& block : step["content"].toArray())
        content.append(block.toObject()["uuid"] == "wish" ? test::shortTextJson("wish") : block.toObject());
    step["content"] = content;
    steps[0] = step;
    survey["steps"] = steps;
    // The original survey stays in the project, so the copy needs a key and a variant of its own.
    survey["flagKey"] = "feedback-short";
    survey["variantId"] = 1001;
    nudges.append(survey);
    project["nudges"] = nudges;
    return project;
}

// Processor time of the calling thread alone: neither waiting nor the work of other threads
// counts.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What a key costs: the main thread's time until it has nothing left to do and its processor time in that while, its
// processor time until the engine is done too, and the time until then.
struct Cost {
    // costOf() fills these by position. The first and last are elapsed time, the two between are
    // processor time of the main thread; the first two end after runEvents(), the last two after
    // runUntilIdle().
    double mainMs, mainThreadMs, mainCpuMs, allMs;
};

template <class Key>
Cost costOf(Key&& key) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadMs();
    key();
    runEvents();
    const double main = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double mainThread = threadMs() - cpuStart;
    // Both figures for the main thread have to be taken before this, which also waits for the
    // other threads.
    runUntilIdle();
    return {main, mainThread, threadMs() - cpuStart,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()};
}

std::ostream& operator<<(std::ostream& out, const Cost& cost) {
    return out << "main " << cost.mainMs << " ms (thread " << cost.mainThreadMs << " ms; cpu " << cost.mainCpuMs
               << " until idle), until idle " << cost.allMs << " ms";
}

void measure(QWidget* editor, const QString& text) {
    require(editor && editor->hasFocus(), "an editor with the focus");
    // Setting the clipboard is settled first, so that its cost does not fall on the paste.
    QApplication::clipboard()->setText(text);
    runUntilIdle();
    QWindow* window = editor->window()->windowHandle();
    std::cout << "paste: " << costOf([&] { QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier); }) << std::endl;
    for (int i = 0; i < 3; ++i)
        std::cout << "key: " << costOf([&] { QTest::keyClick(window, 'a'); }) << std::endl;
    // Only the main thread settles between these keys. The wait for the other threads comes once,
    // at the end, so their work may pile up as it does under fast typing.
    const Cost burst = costOf([&] {
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(window, 'b');
            runEvents();
        }
    });
    std::cout << "10 keys: " << burst << std::endl;
    const auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    // A document counts its final paragraph separator too, hence the 1 less.
    const qsizetype length =
        plain ? plain->document()->characterCount() - 1 : qobject_cast<QLineEdit*>(editor)->text().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The 13 are the 3 single keys and the 10 of the burst, so the two lengths agree when nothing
    // was cut. The peak covers the whole life of the process, not just the paste.
    std::cout << "peak " << usage.ru_maxrss / 1024 << " MB, length " << length << " of " << text.size() + 13
              << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool ours = args.value(1) == "ours";
    // Any word but "short", or none, means long, just as any first word but "ours" means bare.
    const bool isLong = args.value(2) != "short";
    const QString line = QString("The maps could load faster when I am out of range..").left(50) + '\n';
    // One megabyte gives 20,560 whole lines of 51 characters. Fractions work too, and a missing or
    // unreadable number gives an empty text.
    const QString text = line.repeated(int(args.value(3).toDouble() * 1024 * 1024 / line.size()));
    if (ours) {
        BootedHost host(isLong ? demoProject() : shortAnswerProject());
        host.sdk->show(isLong ? surveyKey : "feedback-short");
        runUntilIdle();
        QWidget* editor = isLong ? static_cast<QWidget*>(host.window.findChild<QPlainTextEdit*>())
                                 : host.window.findChild<QLineEdit*>();
        require(editor, "the answer's editor");
        editor->setFocus();
        runFor(std::chrono::milliseconds(600));
        // Passes on whichever widget has the focus by now; measure() throws if there is none.
        measure(host.window.focusWidget(), text);
        std::cout << "shutdown: " << costOf([&] { host.sdk->shutdown(); }) << std::endl;
    } else {
        BlankWindow window;
        QWidget* editor = nullptr;
        if (isLong) {
            editor = new QPlainTextEdit;
        } else {
            auto* field = new QLineEdit;
            // The default limit of 32,767 characters would cut the paste short.
            field->setMaxLength(std::numeric_limits<int>::max());
            editor = field;
        }
        editor->setFont(systemFont(14));
        (new QVBoxLayout(&window))->addWidget(editor);
        // A widget added to the layout of a visible window is shown by a queued call, so events
        // have to run before it is given the focus.
        runUntilIdle();
        editor->setFocus();
        runUntilIdle();
        measure(editor, text);
    }
    return 0;
}
