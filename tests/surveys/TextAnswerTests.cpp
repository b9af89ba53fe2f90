/*
 * Types, pastes and clicks into the text inputs of a simulated survey screen and checks the
 * answers it sends, the focus, the keyboard's editing state and what is painted. A typical test
 * builds a SurveyScreen from block JSON, focuses an input with a click, sends keys and compares
 * the last answer with answer(). Delays run on a clock that the tests advance themselves, so the
 * order of action, settle() and advanceClock() decides what has happened by the time of a check.
 */
#include "SurveyScreen.h"
#include "platform/host/Focus.h"
#include "ui/TextEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace kestrelon {
namespace {

using namespace test;

QJsonObject answer(const QString& text, const QString& blockId = "q") {
    return {{"type", "string"}, {"blockId", blockId}, {"value", text}, {"stringResponse", text}};
}

// Goes through the application's clipboard and the key shortcut, so the input must have the focus
// first.
void paste(const SurveyScreen& screen, const QString& text) {
    QApplication::clipboard()->setText(text);
    screen.pressKey(Qt::Key_V, Qt::ControlModifier);
}

// How many pixels inside an input show its text or its prompt, its caret and its box aside.
int inkInside(const SurveyScreen& screen, size_t index) {
    const AccessibilityElement input = screen.input(index);
    const QRect inner = input.frame.toRect().adjusted(4, 4, -4, -4);
    // The caret comes in the widget's own coordinates, the frame and the screenshot in the
    // window's, so it is mapped before it is left out, with three pixels more on either side.
    QRect caret = input.widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    caret = QRect(input.widget->mapTo(&screen.window(), caret.topLeft()), caret.size()).adjusted(-3, 0, 3, 0);

    const QImage image = screen.screenshot();
    // The bottom right corner stands for the empty background, so text must not reach it. A pixel
    // counts as ink when its lightness, from 0 to 255, is more than 24 away from that.
    const QColor fill = image.pixelColor(inner.bottomRight());
    int ink = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ink += !caret.contains(x, y) && std::abs(image.pixelColor(x, y).lightness() - fill.lightness()) > 24;
    return ink;
}

TEST(TextAnswer, TheLongAnswerTakesItsPromptAwayAsItTakesTheFocusAndTheShortOneLeavesItThere) {
    const SurveyScreen screen({shortTextJson("short"), longTextJson("long")});
    constexpr int prompt = 100; // "Your answer" has several hundred pixels of ink; the caret is left out.
    EXPECT_GT(inkInside(screen, 0), prompt);
    EXPECT_GT(inkInside(screen, 1), prompt);

    screen.clickInput(1);
    ASSERT_TRUE(screen.input(1).widget->hasFocus());
    screen.savePng("long-answer-focused");
    EXPECT_EQ(inkInside(screen, 1), 0);
    screen.type("a");
    screen.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(inkInside(screen, 1), 0);
    EXPECT_EQ(screen.lastAnswer(), answer("", "long"));

    screen.clickInput(0);
    ASSERT_TRUE(screen.input(0).widget->hasFocus());
    screen.savePng("short-answer-focused");
    EXPECT_GT(inkInside(screen, 0), prompt);
    EXPECT_GT(inkInside(screen, 1), prompt);
}

TEST(TextAnswer, EveryEditIsAnAnswerAndAStoredOneComesBack) {
    for (const QJsonObject& block : {shortTextJson("q"), longTextJson("q")}) {
        const SurveyScreen screen({block}, {.responses = R"({"q": {"type": "string", "blockId": "q", "value": "a",
                                                                    "stringResponse": "a"}})"});
        // The stored "a" is itself the first answer sent. The click leaves the caret behind it, so
        // the keys then give "ab", "a" and "", and the empty text is sent like the others.
        screen.clickInput();
        screen.type("b");
        screen.pressKey(Qt::Key_Backspace);
        screen.pressKey(Qt::Key_Backspace);
        EXPECT_THAT(screen.sent, testing::ElementsAre(answer("a"), answer("ab"), answer("a"), answer("")));
    }
}

TEST(TextAnswer, ReturnBreaksTheLineOfALongAnswerAndLeavesAShortOne) {
    const SurveyScreen screen({longTextJson("q"), shortTextJson("short")}, {.formFactor = cardJson("feed")});
    screen.clickInput(0);
    screen.type("a");
    screen.pressKey(Qt::Key_Return);
    EXPECT_EQ(screen.lastAnswer(), answer("a\n"));

    screen.clickInput(1);
    screen.pressKey(Qt::Key_Return);
    EXPECT_FALSE(screen.input(1).widget->hasFocus());
    EXPECT_FALSE(screen.keyboard->isEditingMode.get());
}

TEST(TextAnswer, TheLimitCountsGraphemesAndCutsNothing) {
    const QString family = "👨‍👩‍👧";
    const SurveyScreen screen({longTextJson("q")});
    screen.clickInput();
    // The family is three emoji held together by joiners: eight UTF-16 units but one grapheme. So
    // 999 + 1 meets the limit of 1000 exactly and no count shows; the second paste adds two more
    // and gives -2.
    paste(screen, QString(999, 'a') + family);
    EXPECT_FALSE(screen.labels().join("").contains('-'));

    paste(screen, family + 'z');
    EXPECT_TRUE(screen.has("-2"));
    EXPECT_EQ(screen.lastAnswer(), answer(QString(999, 'a') + family + family + 'z'));
    // The mark covers just what lies past the limit. value(0) gives an empty selection if there is
    // no mark, so the comparison fails without a crash.
    const auto marks = qobject_cast<QPlainTextEdit*>(screen.input().widget)->extraSelections();
    EXPECT_EQ(marks.value(0).cursor.selectedText(), family + 'z');
}

// A pasted answer of a megabyte is the editor's alone: nothing of ours writes it back into the editor, and the counts
// of the limit are right for scripts that are counted apart and for those that are not.
TEST(TextAnswer, ALongPasteIsKeptWholeAndNeverWrittenBack) {
    const QString line = "The maps could load faster when I am out of range.\n";
    for (const QString& tail : {QString(), QString("e\u0301")}) {
        const SurveyScreen screen({longTextJson("q")});
        screen.clickInput();
        auto* editor = qobject_cast<QPlainTextEdit*>(screen.input().widget);
        qsizetype largestChange = 0;
        int changes = 0;
        QObject::connect(editor->document(), &QTextDocument::contentsChange, editor, [&](int, int removed, int added) {
            largestChange = std::max<qsizetype>({largestChange, removed, added});
            ++changes;
        });
        const QString pasted = line.repeated(20'000) + tail;
        paste(screen, pasted);
        // The count starts anew after the paste, so the two keys are measured alone: two changes
        // of one character each. Writing the text back would show up as a further or far larger
        // change.
        const int afterPaste = std::exchange(changes, 0);
        largestChange = 0;
        screen.type("ok");
        screen.savePng("long-paste");

        EXPECT_EQ(editor->toPlainText(), pasted + "ok");
        EXPECT_EQ(screen.lastAnswer(), answer(pasted + "ok"));
        EXPECT_LE(afterPaste, 2);
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(largestChange, 1);
        // An "e" with a combining accent is two units but one grapheme, hence half the tail is
        // taken off: 1,020,000 + 2 - 1000 = 1,019,002 without the tail and 1,019,003 with it.
        EXPECT_TRUE(screen.has('-' + QString::number(pasted.size() - tail.size() / 2 + 2 - 1000)));
    }
}

// Keys after a long paste, at its end and inside it: none reads the whole answer from the editor, and the answer and
// the count over the limit stay exact.
TEST(TextAnswer, KeysInALongAnswerDoNotReadItWhole) {
    const SurveyScreen screen({longTextJson("q")});
    screen.clickInput();
    auto* editor = qobject_cast<QPlainTextEdit*>(screen.input().widget);
    const QString pasted = QString("The maps could load faster.\n").repeated(20'000);
    paste(screen, pasted);
    const qsizetype reads = wholeEditorTextReads();
    screen.type("ok");
    screen.pressKey(Qt::Key_Backspace);
    // The paste ends in a line break, so Home goes to the start of a last line that holds only
    // "o", and the accented letter lands before it. The count is then 560,003 units - 1 - 1000 =
    // 559,002.
    screen.pressKey(Qt::Key_Home);
    screen.type("e\u0301");
    EXPECT_EQ(wholeEditorTextReads(), reads);
    const QString expected = pasted + "e\u0301o";
    EXPECT_EQ(editor->toPlainText(), expected);
    EXPECT_EQ(screen.lastAnswer(), answer(expected));
    EXPECT_TRUE(screen.has('-' + QString::number(expected.size() - 1 - 1000)));
}

TEST(TextAnswer, TheEditedInputKeepsTheKeysAcrossTheEditingLayout) {
    const SurveyScreen screen({shortTextJson("other", {{"label", "First"}}), longTextJson("q", {{"prompt", "Why?"}})},
                              {.rebuildsForEditing = true});
    EXPECT_EQ(screen.input(1).frame.height(), 300);
    EXPECT_EQ(screen.elements(AccessibilityRole::text).size(), 1);

    screen.clickInput(1);
    screen.type("fast");
    EXPECT_EQ(screen.lastAnswer(), answer("fast"));
    EXPECT_EQ(screen.keyboard->focusedBlockId.get(), "q");
    EXPECT_EQ(screen.elements(AccessibilityRole::text).back().label, "Why?");

    screen.clickInput(0);
    // The request is carried out late: after 140 ms the focus is still where the click put it, and
    // by 160 ms it is back in the input of "q".
    screen.keyboard->focusRestoreTrigger.set(1);
    advanceClock(140ms);
    EXPECT_TRUE(screen.input(0).widget->hasFocus());
    advanceClock(20ms);
    EXPECT_TRUE(screen.input(1).widget->hasFocus());
}

TEST(TextAnswer, ADelayedFocusRequestDoesNotOutliveTheEditing) {
    const SurveyScreen screen({shortTextJson("q")});
    screen.clickInput();
    screen.keyboard->focusRestoreTrigger.set(1);
    // Lets the request be taken up before the editing ends. The second that follows is well past
    // its delay, so a request still pending would show.
    settle();
    screen.keyboard->endEditing();
    advanceClock(1s);
    EXPECT_FALSE(screen.input().widget->hasFocus());
    EXPECT_FALSE(screen.keyboard->isEditingMode.get());
}

TEST(TextAnswer, LosingTheFocusEndsTheEditingOnlyWhereTheLayoutAsksForIt) {
    for (const bool ends : {false, true}) {
        const SurveyScreen screen({shortTextJson("q")}, {.endsEditingOnFocusLoss = ends});
        screen.clickInput();
        resignFirstResponder();
        advanceClock(1s);
        EXPECT_EQ(screen.keyboard->isEditingMode.get(), !ends);
    }
}

TEST(KeyboardEditingState, MeasuresThePartOfTheKeyboardThatCoversItsWindow) {
    const SurveyScreen screen({});
    NudgeKeyboardEditingState& state = *screen.keyboard;
    const auto heightWithKeyboardAt = [&](int top, int height) {
        simulateKeyboardFrame(QRect(screen.window().mapToGlobal(QPoint(0, top)), QSize(360, height)));
        settle();
        EXPECT_EQ(state.isKeyboardVisible.get(), state.keyboardHeight.get() > 0);
        return state.keyboardHeight.get();
    };
    EXPECT_EQ(heightWithKeyboardAt(544, 350), 350);
    // Without a window the full 350 is reported. With one, only the overlap counts: the window
    // ends at 544 + 300 = 844, so a keyboard 400 high covers 300 of it, and one that starts at 900
    // covers nothing.
    state.layoutWindow = &screen.window();
    EXPECT_EQ(heightWithKeyboardAt(544, 400), 300);
    EXPECT_EQ(heightWithKeyboardAt(900, 400), 0);
    EXPECT_EQ(heightWithKeyboardAt(544, 0), 0);
}

} // namespace
} // namespace kestrelon
