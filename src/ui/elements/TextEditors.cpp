#include "ui/TextEditors.h"

#include "support/ShownText.h"
#include "ui/elements/EditorNode.h"
#include "ui/painting/TextBlock.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtMath>

#include <atomic>

namespace kestrelon {

namespace {

constexpr double idealWidth = 160;
// Taller than any window: a longer text scrolls inside the editor.
constexpr double maxIdealHeight = 2000;

class LineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

private:
    // Qt passes Return on, which would press the default button of a dialog of the host app.
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

class TextFieldNode final : public ui::EditorNode {
    QLineEdit& editor() const { return *static_cast<QLineEdit*>(widget()); }
    QString editorText() const override { return editor().text(); }
    void setEditorText(const QString& text) override { editor().setText(text); }

    QWidget* makeEditor(QWidget* parent) override {
        auto* editor = new LineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(std::numeric_limits<int>::max());
        QObject::connect(editor, &QLineEdit::textChanged, receiver(), [this] { textWasEdited(); });
        QObject::connect(editor, &QLineEdit::returnPressed, receiver(), [this] { post(options().onSubmit); });
        return editor;
    }

    void applyOptions() override {
        // The widget keeps two pixels of its own before the text.
        const int side = std::max(0, qRound(options().padding) - 2);
        if (const QMargins margins(side, 0, side, 0); margins != editor().textMargins())
            editor().setTextMargins(margins);
        editor().setPlaceholderText(shownText(options().prompt));
    }

    QSizeF measure(const Proposal& proposal) override {
        return {proposal.width.value_or(idealWidth), qCeil(QFontMetricsF(font()).height()) + 2 + 2 * options().padding};
    }
};

// The document's text as `toPlainText` gives it: each separator of lines or paragraphs is a line feed, and a no-break
// space a space.
void asPlainText(QString& text) {
    for (QChar& character : text) {
        switch (character.unicode()) {
        case 0xfdd0: // The start and end of a frame
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            character = u'\n';
            break;
        case QChar::Nbsp:
            character = u' ';
            break;
        default:
            break;
        }
    }
}

std::atomic<qsizetype> wholeTextReadCount = 0;

class TextEditorNode final : public ui::EditorNode {
    QPlainTextEdit& editor() const { return *static_cast<QPlainTextEdit*>(widget()); }

    // Reading the whole document costs as much as the answer is long, so the text is read once and then kept up to
    // date with each change that the document reports, at the cost of the change.
    QString editorText() const override {
        const int length = editor().document()->characterCount() - 1;
        if (!text_ || text_->size() != length) {
            ++wholeTextReadCount;
            forgetText();
            text_ = editor().toPlainText();
        }
        return *text_;
    }

    void documentDidChange(int position, int removed, int added) {
        if (!text_)
            return;
        const QTextDocument& document = *editor().document();
        const qsizetype length = document.characterCount() - 1;
        // A change at the end counts the last paragraph's separator, which the text does not have.
        removed = static_cast<int>(std::min<qsizetype>(removed, text_->size() - position));
        added = static_cast<int>(std::min<qsizetype>(added, length - position));
        if (position < 0 || removed < 0 || added < 0 || text_->size() - removed + added != length) {
            forgetText();
            return;
        }
        QTextCursor cursor(editor().document());
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        QString inserted = cursor.selectedText();
        if (inserted.size() != added) {
            forgetText();
            return;
        }
        asPlainText(inserted);
        apply({position, removed, std::move(inserted)});
    }

    struct Change {
        qsizetype position, removed;
        QString inserted;
    };

    // The text that was written is shared with the answer, and copying it anew at every key would cost as much as it
    // is long. The one written before it is shared no longer, as a rule, and is brought up to date in place instead.
    void apply(const Change& change) {
        if (!text_->isDetached()) {
            if (!spare_.isNull() && spare_.isDetached()) {
                for (const Change& lacking : std::exchange(spareLacks_, {}))
                    spare_.replace(lacking.position, lacking.removed, lacking.inserted);
                std::swap(*text_, spare_);
            } else {
                spare_ = *text_;
                spareLacks_.clear();
            }
        }
        text_->replace(change.position, change.removed, change.inserted);
        // A spare that lacks more than a few lines is dropped, and the next key copies the text instead.
        constexpr qsizetype mostLacking = 1 << 16;
        if (spareLacks_.empty())
            spareLacksLength_ = 0;
        spareLacksLength_ += change.inserted.size() + 1;
        if (spareLacksLength_ > mostLacking) {
            spare_ = {};
            spareLacks_.clear();
        } else if (!spare_.isNull()) {
            spareLacks_.push_back(change);
        }
    }

    void forgetText() const {
        text_.reset();
        spare_ = {};
        spareLacks_.clear();
    }

    // The caret goes to the end, as in a field of one line, so that an answer is continued.
    void setEditorText(const QString& text) override {
        editor().setPlainText(text);
        // Read again when needed, as the editor holds it.
        forgetText();
        editor().moveCursor(QTextCursor::End);
    }

    QWidget* makeEditor(QWidget* parent) override {
        auto* editor = new QPlainTextEdit(parent);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setTabChangesFocus(true);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->viewport()->setAutoFillBackground(false);
        // Before the editor hears of the change, which it tells as `textChanged`.
        QObject::connect(editor->document(), &QTextDocument::contentsChange, receiver(),
                         [this](int position, int removed, int added) { documentDidChange(position, removed, added); });
        QObject::connect(editor, &QPlainTextEdit::textChanged, receiver(), [this] { textWasEdited(); });
        return editor;
    }

    void applyOptions() override {
        if (editor().document()->documentMargin() != options().padding)
            editor().document()->setDocumentMargin(options().padding);
        // Qt would keep it under the caret until the first keystroke.
        if (const QString prompt = isBeingEdited() ? QString() : shownText(options().prompt);
            editor().placeholderText() != prompt)
            editor().setPlaceholderText(prompt);
        highlight();
    }

    // A selection, not a format: it leaves the text, the caret and the undo history alone.
    void highlight() {
        const int length = editor().document()->characterCount() - 1;
        const int start = std::max(0, options().highlightFrom.value_or(length));
        if (start < length) {
            QTextEdit::ExtraSelection range{QTextCursor(editor().document()), {}};
            range.cursor.setPosition(start);
            range.cursor.setPosition(length, QTextCursor::KeepAnchor);
            range.format.setBackground(options().highlightColor);
            editor().setExtraSelections({range});
        } else if (!editor().extraSelections().isEmpty()) {
            editor().setExtraSelections({});
        }
    }

    QSizeF measure(const Proposal& proposal) override {
        const double width = proposal.width.value_or(idealWidth);
        if (proposal.height)
            return {width, *proposal.height};
        const double insets = 2 * options().padding;
        // The editor rounds every line up to whole pixels.
        const double lineHeight = QFontMetricsF(font()).height();
        const double textWidth = width - insets < 1 ? idealWidth : width - insets;
        const ui::TextContent content{idealHeightPart(text(), textWidth, lineHeight),
                                      {},
                                      font(),
                                      std::nullopt,
                                      std::ceil(lineHeight) - lineHeight};
        const double height = std::min(ui::TextBlock(content, textWidth).size().height(), maxIdealHeight);
        return {width, height + insets + 2};
    }

    // The start of the text that reaches the tallest ideal height: no more lines than that height holds, each of a
    // character per pixel at most. A long answer is laid out by the editor alone, only where it is shown.
    static QString idealHeightPart(const QString& text, double width, double lineHeight) {
        const qsizetype lines = qCeil(maxIdealHeight / lineHeight) + 1;
        qsizetype end = std::min(text.size(), lines * qCeil(width));
        for (qsizetype line = 0, at = -1; line < lines; ++line) {
            at = text.indexOf(u'\n', at + 1);
            if (at < 0 || at >= end)
                break;
            if (line == lines - 1)
                end = at;
        }
        return end == text.size() ? text : text.left(end);
    }

    // Also between a change and the editor's own signal of it.
    mutable std::optional<QString> text_;
    // An older text and the changes that it lacks.
    mutable QString spare_;
    mutable std::vector<Change> spareLacks_;
    mutable qsizetype spareLacksLength_ = 0;
};

} // namespace

View TextField(const EditorOptions& options) {
    return ui::EditorNode::make<TextFieldNode>(options);
}

View TextEditor(const EditorOptions& options) {
    return ui::EditorNode::make<TextEditorNode>(options);
}

qsizetype wholeEditorTextReads() {
    return wholeTextReadCount;
}

} // namespace kestrelon
