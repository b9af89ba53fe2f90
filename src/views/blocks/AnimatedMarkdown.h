#pragma once

#include "platform/Clock.h"
#include "ui/View.h"
#include "views/blocks/MarkdownTheme.h"

namespace kestrelon {

// A Markdown text that is shown at once, or typed in its turn by the environment's `TextAnimationCoordinator`. It has
// the size of the whole text from the start, and follows the inherited line spacing.
struct AnimatedMarkdown {
    QString content;
    MarkdownTheme markdownTheme;
    // "typewriter" types; any other name shows the text at once.
    std::optional<QString> animationType = {};
    std::optional<TextAlignment> textAlignment = {};
    // Told the address of a tapped link, which the system then opens.
    std::function<void(const QString& url)> onLinkTap = {};
    // From the view's appearance until it joins the coordinator's queue.
    Seconds animationDelay = {};

    View body(const Environment& env) const;
};

} // namespace kestrelon
