#pragma once

#include "platform/TaskQueue.h"

#include <QString>

namespace kestrelon {

// One way of revealing a text. Destroying it stops it without a completion. Main thread only.
class TextAnimation {
public:
    using Update = std::function<void(const QString& shownText)>;

    virtual ~TextAnimation() = default;

    // The last update carries the whole text; the completion follows once.
    virtual void animate(const QString& text, Update update, Task completion) = 0;
    virtual bool isInstant() const { return false; }
};

class NoAnimation : public TextAnimation {
public:
    void animate(const QString& text, Update update, Task completion) override;
    bool isInstant() const override { return true; }
};

// One grapheme a tick. A Markdown link is typed by its text alone and stays a link meanwhile; any other marker is
// typed like a letter.
class TypewriterAnimation : public TextAnimation {
public:
    static constexpr Seconds timeInterval = 80ms;

    static qsizetype visibleLength(const QString& text);
    static QString visiblePrefix(const QString& text, qsizetype count);

    void animate(const QString& text, Update update, Task completion) override;

private:
    Subscription timer_;
};

namespace TextAnimationFactory {

std::unique_ptr<TextAnimation> make(const std::optional<QString>& type);

} // namespace TextAnimationFactory
} // namespace kestrelon
