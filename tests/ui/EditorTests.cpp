/*
 * Drives text editors inside a ViewHarness with real clicks, keys and wheel turns, then compares
 * the widget, the bound state and the recorded writes. The EditorTest cases run twice, once for
 * TextField and once for TextEditor, on the state of one fixture. Text typed comes back through
 * the binding's setter into `writes` and `text`, while a test that sets `text` itself plays the
 * part of an outside change. The TextEditor cases after them look at its height for huge texts, at
 * how rarely it reads its whole document, and at its highlight.
 */
#include "harness/ViewHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The parameter is a pointer to the function that makes the editor, so one test body serves both
// kinds.
class EditorTest : public testing::TestWithParam<View (*)(const EditorOptions&)> {
protected:
    // Builds a new view on each call, but over the same `text` and `isFocused`, so a rebuilt tree
    // goes on with the state of the last one. The bindings hold `this`, so the views must not be
    // used after the fixture is gone.
    View editor() {
        const Binding<QString> textBinding([this] { return text.get(); },
                                           [this](const QString& typed) {
                                               // Only the binding's setter appends here. A test's
                                               // own `text.set` leaves no entry, which lets
                                               // `writes` show exactly what the editor sent.
                                               writes << typed;
                                               text.set(typed);
                                           });
        const Binding<bool> focusBinding([this] { return isFocused.get(); },
                                         [this](bool value) { isFocused.set(value); });
        return GetParam()({.text = textBinding, .prompt = "editor", .padding = 8, .isFocused = focusBinding});
    }

    Published<QString> text;
    Published<bool> isFocused;
    QStringList writes;
};

INSTANTIATE_TEST_SUITE_P(Both, EditorTest, testing::Values(&TextField, &TextEditor),
                         [](const auto& info) { return info.index == 0 ? "TextField" : "TextEditor"; });

TEST_P(EditorTest, WritesWhatIsTypedAndKeepsCaretAndFocusThroughRebuilds) {
    text.set("ac");
    // The editor is the second child here and in the later tree, while its neighbour changes from
    // nothing to a text, so it moves on the screen but not in the order of children.
    const ViewHarness screen(VStack({EmptyView(), editor()}));
    screen.click("editor");
    // End and then Left put the caret between "a" and "c". The "b" gives "abc", and after the
    // rebuild the emoji must land behind the "b", giving "ab😀c"; a caret that was reset would put
    // it elsewhere.
    screen.pressKey(Qt::Key_End);
    screen.pressKey(Qt::Key_Left);
    screen.type("b");
    screen.setView(VStack({Text("moved down"), editor()}));
    screen.type("😀");
    text.set("from outside");
    EXPECT_EQ(screen.find("editor").value, "from outside");
    EXPECT_THAT(writes, ElementsAre("abc", "ab😀c"));
}

TEST_P(EditorTest, TheFocusBindingWorksBothWays) {
    const ViewHarness screen(editor());
    // The QPointer turns null when the widget is destroyed, which the end of the test waits for.
    const QPointer<QWidget> widget = screen.find("editor").widget;
    screen.click("editor");
    EXPECT_TRUE(isFocused.get());
    widget->clearFocus();
    EXPECT_FALSE(isFocused.get());
    // The widget has just lost its focus, so each of the three values is a real change and none
    // passes by chance.
    for (const bool wanted : {true, false, true}) {
        isFocused.set(wanted);
        settle();
        EXPECT_EQ(widget->hasFocus(), wanted);
    }

    screen.setView(Text("gone"));
    // The loop ended with true. Taking the editor away passes the focus to the host but must not
    // write false into the binding.
    EXPECT_TRUE(isFocused.get());
    EXPECT_EQ(QApplication::focusWidget(), &screen.host());
    EXPECT_TRUE(waitUntil([&] { return widget.isNull(); }));
}

TEST_P(EditorTest, ScrollsAndIsCutWithTheViewsAround) {
    // The padding puts the scroll view at y 50 to 250, with the editor at 50 to 90. After a scroll
    // of 30 the editor is at 20 to 60, so y 52 still hits it and y 45 is cut off. After 20 more it
    // is at 0 to 40, wholly outside, yet it must keep the focus.
    const ViewHarness screen(ScrollView(VStack({.spacing = 0}, {editor().frame({.height = 40}),
                                                                ColorView(Qt::white).frame({.height = 500})}))
                                 .padding(50),
                             {300, 300});
    QWidget* widget = screen.find("editor").widget;
    screen.click("editor");
    screen.wheel({150, 200}, 30);
    // The hit may be an inner child such as the viewport, so the test asks for ancestry, which
    // also holds for the widget itself.
    EXPECT_TRUE(widget->isAncestorOf(screen.window().childAt(150, 52)));
    EXPECT_EQ(screen.window().childAt(150, 45), &screen.host());
    screen.wheel({150, 200}, 20);
    EXPECT_EQ(screen.window().childAt(150, 20), &screen.host());
    EXPECT_TRUE(widget->hasFocus());
}

// The host's sheet is the window's or the whole app's, and comes before the editor or after it.
TEST_P(EditorTest, TheHostAppsStyleChangesNothing) {
    constexpr auto sheet = "QLineEdit, QPlainTextEdit, QFrame, QAbstractScrollArea * { border: 5px solid red;"
                           " padding: 9px; min-height: 90px; background: yellow }"
                           "* { background: white; color: red; font: italic bold 30px Serif }";
    // Three loops of two values give eight rounds: app or window sheet, sheet before or after the
    // editor, empty or filled text.
    for (const bool isAppWide : {false, true}) {
        for (const bool isSheetFirst : {true, false}) {
            for (const QString& shown : {QString(), QString("Typed")}) {
                text.set(shown);
                const View view =
                    VStack({Text("Label"), editor().frame({.height = 60})}).padding(40).background(Qt::white);
                // This harness is gone at the end of the statement, so the reference picture is
                // taken before this round's sheet is set.
                const QImage plain = ViewHarness(view).screenshot();

                // Starting empty lets the sheet be set before the editor's widget exists; the
                // other order styles a widget that is already there.
                const ViewHarness screen(EmptyView());
                const auto styleHost = [&] {
                    screen.window().setPalette(QPalette(Qt::darkGreen));
                    isAppWide ? qApp->setStyleSheet(sheet) : screen.window().setStyleSheet(sheet);
                };
                if (isSheetFirst)
                    styleHost();
                screen.setView(view);
                if (!isSheetFirst)
                    styleHost();
                // The host's palette and sheet may recolour the rest of the window, so only the
                // rectangle around the label and the editor is compared.
                const QRect area = screen.frame("Label").united(screen.frame("editor")).toRect();
                const QImage styled = screen.screenshot().copy(area);
                // An app-wide sheet would outlast this harness and colour the next round's plain
                // picture. A sheet on the window goes with the window.
                qApp->setStyleSheet({});
                EXPECT_EQ(styled, plain.copy(area)) << qPrintable(shown) << isSheetFirst << isAppWide;
            }
        }
    }
}

// Laid out whole, an answer of a megabyte would be measured at every keystroke.
TEST(TextEditor, ItsIdealHeightIsThatOfItsTextUpToATallWindow) {
    // Inside the scroll view the editor can be taller than the window's 600, so the frame shows
    // the height it asks for.
    const auto height = [](const QString& text) {
        const View editor = TextEditor({.text = Binding<QString>::constant(text), .prompt = "editor"});
        return ViewHarness(ScrollView(editor), {300, 600}).frame("editor").height();
    };
    const double oneLine = height("a");
    EXPECT_GT(height("a\nb\nc"), oneLine + 20);
    // Both texts have 2,000,000 characters, one as a single wrapped paragraph and the other as
    // 400,000 short lines. Either way the height must stop between 2000 and 2010.
    for (const QString& text : {QString("word ").repeated(400'000), QString("line\n").repeated(400'000)}) {
        const double tall = height(text);
        EXPECT_GE(tall, 2000);
        EXPECT_LE(tall, 2010);
    }
}

// The text that the editor writes is its document's, after every kind of change, and the whole document is read
// only once at the start and once after a text from outside, never at a key.
TEST(TextEditor, FollowsEveryChangeWithoutReadingTheWholeText) {
    Published<QString> text;
    // Only the last, so that the texts written before are held by nothing but the editor.
    std::optional<QString> lastWrite;
    const Binding<QString> binding([&] { return text.get(); },
                                   [&](const QString& typed) {
                                       lastWrite = typed;
                                       text.set(typed);
                                   });
    const ViewHarness screen(TextEditor({.text = binding, .prompt = "editor"}));
    auto* widget = qobject_cast<QPlainTextEdit*>(screen.find("editor").widget);
    screen.click("editor");
    screen.type("a");
    // The count is taken after the first key, so reads made while the editor is set up belong to
    // the baseline. The test's own `toPlainText` calls must not raise it, or the equality after
    // the loop could not hold.
    const qsizetype readsAtStart = wholeEditorTextReads();
    // Changes the document behind the widget's back, without keys. A new cursor stands at position
    // 0, so a change that doesn't move it works at the start.
    const auto edit = [&](const std::function<void(QTextCursor&)>& change) {
        QTextCursor cursor(widget->document());
        change(cursor);
    };
    // With `to` it selects from `from` up to `to`; without it, it only places the cursor and drops
    // a selection.
    const auto at = [](QTextCursor& cursor, int from, int to = -1) {
        cursor.setPosition(from);
        if (to >= 0)
            cursor.setPosition(to, QTextCursor::KeepAnchor);
    };
    // The steps run in this order on one document, each on what the last one left. Undo takes back
    // the removal across paragraphs and redo repeats it, so a step put between them would change
    // what they test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"keys", [&] { screen.type("b c"); }},
        {"keys one at a time",
         [&] {
             for (const char* key : {"1", "2", "3"}) {
                 screen.type(key);
                 EXPECT_EQ(lastWrite, widget->toPlainText());
             }
         }},
        {"return and backspace",
         [&] {
             screen.pressKey(Qt::Key_Return);
             screen.type("dé");
             screen.pressKey(Qt::Key_Backspace);
         }},
        {"at the start", [&] { edit([](QTextCursor& cursor) { cursor.insertText("x\ny"); }); }},
        {"separators and no-break spaces",
         [&] { edit([](QTextCursor& cursor) { cursor.insertText(u"1\u00a02\u20283\r\n4\u2029"_qs); }); }},
        {"across paragraphs",
         [&] { edit([&](QTextCursor& cursor) { at(cursor, 1, 9), cursor.removeSelectedText(); }); }},
        {"undo", [&] { widget->undo(); }},
        {"redo", [&] { widget->redo(); }},
        {"a format",
         [&] {
             // Bold alters no character, yet the loop below demands a write after this step too.
             edit([&](QTextCursor& cursor) {
                 QTextCharFormat bold;
                 bold.setFontWeight(QFont::Bold);
                 at(cursor, 0, 3), cursor.mergeCharFormat(bold);
             });
         }},
        {"two places in one step",
         [&] {
             edit([&](QTextCursor& cursor) {
                 // The edit block joins two inserts at opposite ends and a removal near the start
                 // into a single undo step.
                 cursor.beginEditBlock();
                 cursor.insertText("start ");
                 cursor.movePosition(QTextCursor::End);
                 cursor.insertText(" end\n");
                 at(cursor, 2, 4), cursor.removeSelectedText();
                 cursor.endEditBlock();
             });
         }},
        {"a pasted emoji in the middle",
         [&] {
             // The emoji is several code points held together by joiners, and the line ends in a
             // carriage return and a line feed, so lengths before and after the paste are easy to
             // get wrong.
             QApplication::clipboard()->setText("👨‍👩‍👧\r\n");
             // Pasting works at the widget's own caret, so the cursor has to be handed to the
             // widget first.
             edit([&](QTextCursor& cursor) { at(cursor, 3), widget->setTextCursor(cursor); });
             screen.pressKey(Qt::Key_V, Qt::ControlModifier);
         }},
        {"everything replaced",
         [&] {
             widget->selectAll();
             screen.type("z");
         }},
        {"everything deleted",
         [&] {
             widget->selectAll();
             screen.pressKey(Qt::Key_Delete);
         }},
        {"keys again", [&] { screen.type("new"); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        ASSERT_TRUE(lastWrite);
        // Emptying `lastWrite` makes the next assertion prove that the next step wrote by itself,
        // not that an older write is still there.
        EXPECT_EQ(*std::exchange(lastWrite, std::nullopt), widget->toPlainText()) << name;
    }
    EXPECT_EQ(wholeEditorTextReads(), readsAtStart);

    text.set("from outside");
    settle();
    // The outside text is not written back, so a key is needed to get a write to compare. It may
    // cost one more full read, not two.
    screen.type("!");
    EXPECT_EQ(lastWrite, widget->toPlainText());
    EXPECT_LE(wholeEditorTextReads(), readsAtStart + 1);
}

TEST(TextEditor, MarksTheTextFromAnOffsetOn) {
    const auto editor = [](const QString& text) {
        return TextEditor({.text = Binding<QString>::constant(text),
                           .prompt = "editor",
                           .highlightFrom = 4,
                           .highlightColor = Qt::red});
    };
    // "keep" fills offsets 0 to 3, so the mark starts at the emoji and runs to the end.
    const ViewHarness screen(editor("keep😀 cut"));
    const auto* widget = qobject_cast<QPlainTextEdit*>(screen.find("editor").widget);
    ASSERT_EQ(widget->extraSelections().size(), 1);
    EXPECT_EQ(widget->extraSelections().front().cursor.selectedText(), "😀 cut");
    // Now the text ends exactly at offset 4. Nothing is left to mark, and an empty selection must
    // not remain either.
    screen.setView(editor("keep"));
    EXPECT_TRUE(widget->extraSelections().isEmpty());
}

} // namespace
} // namespace kestrelon::test
