#pragma once

#include "ui/View.h"
#include "views/blocks/MarkdownTheme.h"

#include <QUrl>

namespace kestrelon {

struct MarkdownOptions {
    QString text;
    MarkdownTheme theme;
    // Drawn at the top leading corner in place of `text`, which still decides the size. Changing it only repaints.
    std::optional<QString> shownText = {};
    // A link was clicked, or activated by keyboard or screen reader.
    std::function<void(const QUrl&)> onLink = {};
};

// Markdown in the inherited alignment and line spacing, wrapped at the offered width. It loads its remote images.
View MarkdownView(MarkdownOptions options);

} // namespace kestrelon
