#include "ui/elements/EditorNode.h"

#include "ui/tree/ViewTree.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyle>

namespace kestrelon::ui {

namespace {

QString css(const QColor& color) {
    return color.name(QColor::HexArgb);
}

QString cssFamilies(const QFont& font) {
    static const QRegularExpression unsafe(QStringLiteral(R"(["\\\x00-\x1f])"));
    QStringList families;
    for (QString family : font.families())
        families << u'"' + family.remove(unsafe) + u'"';
    return families.join(u',');
}

} // namespace

class EditorNode::FocusWatcher final : public QObject {
public:
    explicit FocusWatcher(EditorNode& node) : node_(node) {}

    // Editing goes on while a context menu or another window has the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        const bool hasFocus = static_cast<QWidget*>(watched)->window()->focusWidget() == watched;
        const std::optional<FocusMove> move = node_.tree().focus().currentMove();
        const auto onTab = node_.props_ ? node_.options().onTabFocusChange : nullptr;
        node_.focusDidChange(hasFocus);
        if (move && onTab)
            onTab(hasFocus, move->isForward, move->passesEnd);
        return false;
    }

private:
    EditorNode& node_;
};

void EditorNode::update(const Props& props) {
    const bool hasOtherText = !props_ || props.text != text();
    const bool hasOtherFont = assign(font_, withTextFallbacks(environment().get<FontKey>()));
    if (hasOtherText || hasOtherFont || props.options.padding != options().padding)
        setNeedsLayout();
    needsText_ = needsText_ || hasOtherText;
    needsFocusChange_ = needsFocusChange_ || props.isFocused != (props_ && props_->isFocused);
    props_ = props;
    setNeedsConfiguration();
}

QWidget* EditorNode::makeWidget(QWidget* parent) {
    watcher_ = std::make_unique<FocusWatcher>(*this);
    QWidget* editor = makeEditor(parent);
    // Tab reaches it through the hosting view, in reading order.
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor->installEventFilter(watcher_.get());
    // Before it is placed: the host app's sheet could give it a minimum size.
    applyStyle(*editor);
    return editor;
}

void EditorNode::configure(QWidget& widget) {
    const QScopedValueRollback configuring(isConfiguring_, true);
    applyStyle(widget);
    if (widget.accessibleName() != options().prompt)
        widget.setAccessibleName(options().prompt);
    // What the editor wrote itself comes back as the very same text, unless a change from outside came with it.
    if (std::exchange(needsText_, false) && !isWritten(text()) && editorText() != text()) {
        written_ = {};
        setEditorText(text());
    }
    applyOptions();

    if (!std::exchange(needsFocusChange_, false))
        return;
    if (props_->isFocused)
        widget.setFocus(Qt::OtherFocusReason);
    else
        releaseFocus();
}

// Only a sheet of its own keeps a sheet of the host app's at bay. Without one, the palette does the same at a fraction
// of the cost.
void EditorNode::applyStyle(QWidget& widget) const {
    QPalette palette = widget.palette();
    if (widget.style()->inherits("QStyleSheetStyle")) {
        applyStyleSheet(widget);
        palette = widget.palette(); // A style sheet derives the prompt's colour from the text's.
    } else {
        if (widget.font() != font_)
            widget.setFont(font_);
        const QColor text = environment().get<ForegroundColorKey>();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
            palette.setColor(role, text);
        palette.setColor(QPalette::Highlight, selectionColor());
        palette.setColor(QPalette::Base, Qt::transparent);
    }
    palette.setColor(QPalette::PlaceholderText, options().promptColor);
    if (palette != widget.palette())
        widget.setPalette(palette);
}

void EditorNode::applyStyleSheet(QWidget& widget) const {
    if (const QString sheet = styleSheet(); sheet != widget.styleSheet()) {
        widget.setFont(font_);
        widget.setStyleSheet(sheet);
        widget.ensurePolished();
    }
}

// The host app may have set a style sheet since.
void EditorNode::styleDidChange(QWidget& widget) {
    applyStyle(widget);
}

QColor EditorNode::selectionColor() const {
    QColor selection = environment().get<TintKey>();
    selection.setAlphaF(0.3F);
    return selection;
}

// A widget's own sheet wins over the host app's, but only for the properties that it names.
QString EditorNode::styleSheet() const {
    const QColor text = environment().get<ForegroundColorKey>();
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit, QPlainTextEdit > .QWidget { background: transparent; border: none;"
               " margin: 0; padding: 0; min-width: 0; min-height: 0; max-width: 16777215px;"
               " max-height: 16777215px; color: %1; selection-color: %1; selection-background-color: %2;"
               " font-size: %3px; font-weight: %4; font-style: normal; font-family: %5; }")
        .arg(css(text), css(selectionColor()), QString::number(fontPixelSize(font_)), QString::number(font_.weight()),
             cssFamilies(font_));
}

void EditorNode::textWasEdited() {
    if (isConfiguring_)
        return;
    const Binding<QString> binding = options().text;
    written_ = editorText();
    binding.set(written_);
}

// Comparing a long answer with itself at every keystroke would cost as much as the keystroke.
bool EditorNode::isWritten(const QString& text) const {
    return text.size() == written_.size() && text.constData() == written_.constData();
}

bool EditorNode::isBeingEdited() const {
    return widget() && widget()->window()->focusWidget() == widget();
}

void EditorNode::focusDidChange(bool hasFocus) {
    applyOptions();
    if (hasFocus)
        scrollIntoView(frame());
    const auto binding = options().isFocused;
    if (!binding || binding->get() == hasFocus)
        return;
    const QPointer<QObject> alive = receiver();
    binding->set(hasFocus);
    // So that writing the old value again before the next rebuild counts as a request.
    if (alive)
        props_->isFocused = binding->get();
}

void EditorNode::willUnmount() {
    watcher_.reset();
    WidgetNode::willUnmount();
}

void EditorNode::describe(AccessibilityElements& elements) {
    WidgetNode::describe(elements);
    elements.back().role = AccessibilityRole::textField;
    elements.back().value = widget() ? editorText() : text();
}

} // namespace kestrelon::ui
