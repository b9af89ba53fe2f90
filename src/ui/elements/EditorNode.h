#pragma once

#include "ui/TextEditors.h"
#include "ui/elements/WidgetNode.h"

namespace kestrelon::ui {

// What the two text editors share: their bindings, their focus, and a look that the host app cannot change.
class EditorNode : public WidgetNode {
public:
    struct Props {
        EditorOptions options;
        // The bindings' values, read in a body so that their changes are noticed.
        QString text;
        bool isFocused = false;
    };

    template <class Node>
    static View make(const EditorOptions& options) {
        return Body([options](const Environment&) {
            return makeView<Node>({options, *options.text, options.isFocused && options.isFocused->get()});
        });
    }

    void update(const Props& props);

protected:
    virtual QWidget* makeEditor(QWidget* parent) = 0;
    virtual QString editorText() const = 0;
    virtual void setEditorText(const QString& text) = 0;
    // Applies the options that are particular to the editor.
    virtual void applyOptions() = 0;

    const EditorOptions& options() const { return props_->options; }
    const QString& text() const { return props_->text; }
    const QFont& font() const { return font_; }
    // The editor has the keyboard focus of its window, even while another window has the keyboard.
    bool isBeingEdited() const;

    // The context for connections to the editor: they end when the node leaves the tree.
    QObject* receiver() const { return watcher_.get(); }
    void textWasEdited();

private:
    class FocusWatcher;

    QWidget* makeWidget(QWidget* parent) final;
    void configure(QWidget& widget) final;
    void willUnmount() final;
    void describe(AccessibilityElements& elements) final;
    void applyStyle(QWidget& widget) const;
    void applyStyleSheet(QWidget& widget) const;
    QString styleSheet() const;
    QColor selectionColor() const;
    void focusDidChange(bool hasFocus);
    bool isWritten(const QString& text) const;
    void styleDidChange(QWidget& widget) final;

    std::optional<Props> props_;
    QFont font_;
    // The text as the editor last wrote it through the binding.
    QString written_;
    std::unique_ptr<QObject> watcher_;
    bool needsText_ = true;
    bool needsFocusChange_ = false;
    bool isConfiguring_ = false;
};

} // namespace kestrelon::ui
