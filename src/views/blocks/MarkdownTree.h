#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kestrelon {

// One element of a parsed Markdown text.
struct MarkdownElement {
    enum class Kind {
        document,
        paragraph,
        heading,
        quote,
        list,
        item,
        codeBlock,
        rule,
        table,
        row,
        cell,
        text,
        code,
        emphasis,
        strong,
        strikethrough,
        link,
        image,
    };

    Kind kind = Kind::text;
    // The characters of a text or of code; the address of a link or an image.
    QString text = {};
    std::vector<MarkdownElement> children = {};
    // The level of a heading; the first number of an ordered list.
    std::optional<int> number = {};
    // Present on the item of a task list.
    std::optional<bool> isChecked = {};
    bool isTight = false;
    Qt::Alignment cellAlignment = Qt::AlignLeft;
};

// CommonMark with tables, strikethrough, autolinks and task lists. Raw HTML stays text and every line break is kept.
// What is nested absurdly deep becomes plain text, so the tree is safe to walk recursively.
MarkdownElement parseMarkdown(const QString& text);

} // namespace kestrelon
